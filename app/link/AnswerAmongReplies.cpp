#include "app/link/AnswerAmongReplies.h"

#include "app/link/ReceiverFrames.h"
#include "app/link/ReceiverLink.h"
#include "app/link/ReplySplitting.h"
#include "platform/system/Tick.h"

AnswerAmongReplies::AnswerAmongReplies(AnswerTest isAnswer, std::uint32_t deadlineMs)
    : isAnswer_(std::move(isAnswer)), deadlineMs_(deadlineMs)
{
}

std::optional<std::string> AnswerAmongReplies::Run(TZelCustomCommDevice& device, std::string_view request,
                                                   std::uint32_t& startTick, std::uint32_t& nowTick,
                                                   std::deque<std::string>& others)
{
    ReceiverLink::WriteWhole(device, request);
    startTick = nowTick = platform::tickCount();
    std::optional<std::string> answer;
    const auto take = [&](std::string_view piece) {
        if (!answer && isAnswer_(piece, ReplySplitting::IsWholeReply(piece)))
            answer.emplace(piece);
        else
            others.emplace_back(piece);
    };
    for (;;) {
        ReceiverLink::TakeRepliesWaiting(device, take);
        if (answer)
            return answer;
        nowTick = platform::tickCount();
        if (ReceiverFrames::PollDeadlinePassed(startTick, nowTick, deadlineMs_))
            return std::nullopt;
    }
}
