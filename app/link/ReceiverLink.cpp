// The main window's one road to the receiver: plain writes, and requests
// whose reply is awaited in the handler that sent them.
#include "app/link/ReceiverLink.h"

#include "app/window/TForm1.h"
#include "comm/TZelCustomCommDevice.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace ReceiverLink {

void WriteWhole(TZelCustomCommDevice& device, std::string_view bytes)
{
    const long written = device.Write(bytes.data(), static_cast<long>(bytes.size()));
    if (written != static_cast<long>(bytes.size()))
        throw Exception(platform::gbk("命令未能完整写入串口，请检查串口后重试！"));
}

}  // namespace ReceiverLink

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
