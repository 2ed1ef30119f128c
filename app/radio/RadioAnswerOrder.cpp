#include "app/radio/RadioAnswerOrder.h"

void RadioAnswerOrder::Asked(char answerLetter)
{
    askedAt_[answerLetter] = ++lastAsked_;
}

// An answer that was never asked for counts as the answer to the latest
// request, so it is shown as any answer was before.
bool RadioAnswerOrder::MayShow(char answerLetter)
{
    const auto asked = askedAt_.find(answerLetter);
    const std::uint64_t order = asked == askedAt_.end() ? lastAsked_ : asked->second;
    if (order < shown_)
        return false;
    shown_ = order;
    return true;
}
