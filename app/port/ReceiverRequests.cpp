// The main window's one road to the receiver: plain writes, and requests
// whose reply is awaited in the handler that sent them.
#include "app/window/TForm1.h"

#include "app/link/ReceiverLink.h"
#include "comm/TZelCustomCommDevice.h"

void TForm1::writeToReceiver(std::string_view bytes)
{
    ReceiverLink::WriteWhole(*ZelCommDevice1, bytes);
}

namespace {

std::optional<AnsiString> replyOf(PolledExchange& exchange, TZelCustomCommDevice& device, std::string_view request,
                                  std::uint32_t& startTick, std::uint32_t& nowTick)
{
    if (!exchange.Run(device, request, startTick, nowTick))
        return std::nullopt;
    return exchange.Reply().Collected();
}

}  // namespace

std::optional<AnsiString> TForm1::askReceiver(std::string_view request, std::string_view replyHead,
                                              PolledExchange::CompletionTest complete, std::uint32_t deadlineMs)
{
    PolledExchange exchange(replyHead, std::move(complete), deadlineMs);
    return replyOf(exchange, *ZelCommDevice1, request, PollStartTick, PollNowTick);
}

std::optional<AnsiString> TForm1::askReceiverByPackages(std::string_view request, std::string_view replyHead,
                                                        bool headAtPackageStart,
                                                        PolledExchange::CompletionTest complete,
                                                        std::uint32_t deadlineMs)
{
    using ReceiverFrames::HeadSearch;
    PolledExchange exchange(replyHead, std::move(complete), deadlineMs, PolledExchange::Packaging::LeftOn,
                            headAtPackageStart ? HeadSearch::AtReadStart : HeadSearch::AcrossReads);
    return replyOf(exchange, *ZelCommDevice1, request, PollStartTick, PollNowTick);
}
