// The main window's one road to the receiver: plain writes, command runs,
// and requests whose reply is awaited in the handler that sent them.
#include "app/window/TForm1.h"

#include "app/link/ReceiverLink.h"
#include "comm/TZelCustomCommDevice.h"
#include "platform/system/Tick.h"
#include "platform/qt/HourglassCursor.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>

void TForm1::writeToReceiver(std::string_view bytes)
{
    ReceiverLink::WriteWhole(*ZelCommDevice1, bytes);
}

bool TForm1::sendCommands(std::initializer_list<std::pair<std::string_view, std::uint32_t>> writesAndPauses,
                          const char* status)
{
    if (!portOpenOrSay())
        return false;
    for (const auto& [bytes, pauseMs] : writesAndPauses) {
        writeToReceiver(bytes);
        if (pauseMs != 0)
            platform::sleepMs(pauseMs);
    }
    if (status)
        Label1->setText(platform::qtText(status));
    return true;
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
    // Packaging goes off for the wait, which drops the packages waiting.
    handleRepliesReceived();
    PolledExchange exchange(replyHead, std::move(complete), deadlineMs);
    return replyOf(exchange, *ZelCommDevice1, request, PollStartTick, PollNowTick);
}

std::optional<AnsiString> TForm1::awaitReplyUnderHourglass(std::string_view request, std::string_view replyHead,
                                                           std::size_t bytesAfterHead, std::uint32_t deadlineMs)
{
    const platform::HourglassWhileAlive hourglass;
    return askReceiver(
        request, replyHead,
        [bytesAfterHead](const ReceiverFrames::ReplyCollector& reply, std::uint32_t) {
            return ReceiverFrames::HasBytesAfterHead(reply, bytesAfterHead);
        },
        deadlineMs);
}

std::optional<std::string> TForm1::askReceiverAmongReplies(std::string_view request,
                                                           AnswerAmongReplies::AnswerTest answerIn,
                                                           std::uint32_t deadlineMs)
{
    // What came before the request is handled first, so none of it is taken
    // for the answer; what comes during the wait is taken as it comes (an
    // NMEA line echoed, any other reply handled after the wait, in the order
    // it came). File data cut by a pause is never searched for the answer.
    handleRepliesReceived();
    const auto answerNotInFileData = [this, answerIn = std::move(answerIn)](
                                         std::string_view piece, bool whole) -> std::optional<std::string_view> {
        if (Download.Running() && !whole)
            return std::nullopt;
        return answerIn(piece, whole);
    };
    AnswerAmongReplies wait(answerNotInFileData, deadlineMs);
    std::optional<std::string> answer = wait.Run(*ZelCommDevice1, request, PollStartTick, PollNowTick,
                                                 [this](std::string_view piece) { takeReply(piece); });
    handleRepliesReceived();
    return answer;
}
