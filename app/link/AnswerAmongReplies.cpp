/*
 * Sends one request and keeps reading the receiver's output until a piece holds the awaited answer
 * or the deadline passes. While no answer has been found, each piece goes first to the answer
 * test. After that, every piece goes to other.
 */
#include "app/link/AnswerAmongReplies.h"

#include "app/link/ReceiverFrames.h"
#include "app/link/ReceiverLink.h"
#include "app/link/ReplySplitting.h"
#include "platform/system/Tick.h"

AnswerAmongReplies::AnswerAmongReplies(AnswerTest answerIn, std::uint32_t deadlineMs)
    : answerIn_(std::move(answerIn)), deadlineMs_(deadlineMs)
{
}

std::optional<std::string> AnswerAmongReplies::Run(TZelCustomCommDevice& device, std::string_view request,
                                                   std::uint32_t& startTick, std::uint32_t& nowTick,
                                                   const Other& other)
{
    ReceiverLink::WriteWhole(device, request);
    // Both of the caller's ticks restart at the write, so the deadline counts from the request.
    startTick = nowTick = platform::tickCount();
    std::optional<std::string> answer;
    const auto take = [&](std::string_view piece) {
        if (!answer)
            if (const auto found = answerIn_(piece, ReplySplitting::IsWholeReply(piece))) {
                answer.emplace(*found);
                return;
            }
        other(piece);
    };
    for (;;) {
        ReceiverLink::TakeRepliesWaiting(device, take);
        // Checked only after the whole read has been handed out, so pieces behind the answer in
        // the same read still reach other first.
        if (answer)
            return answer;
        nowTick = platform::tickCount();
        if (ReceiverFrames::PollDeadlinePassed(startTick, nowTick, deadlineMs_))
            return std::nullopt;
    }
}
