#pragma once
// A reply awaited inside the handler that sends the request, among whatever
// else the receiver sends meanwhile (a GGA line, a list page that was owed):
// packaging stays on, each package read is cut into its replies, and the
// first piece that is the answer, wherever it stands, ends the wait. Every
// other piece is kept, in the order it came, for the reply handler. The wait
// also ends once more than the deadline has passed since the request was
// written. The window does not repaint meanwhile.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TZelCustomCommDevice;

class AnswerAmongReplies {
public:
    // Whether a piece of a package is the answer; whole tells a whole reply
    // from the rest of a package, from the first byte where none begins.
    // Called for each piece in the order it came, until one is the answer.
    using AnswerTest = std::function<bool(std::string_view piece, bool whole)>;

    AnswerAmongReplies(AnswerTest isAnswer, std::uint32_t deadlineMs);

    // Writes the request (throwing Exception when the device does not take
    // it whole) and waits. startTick and nowTick are the caller's poll
    // ticks, kept up to date while it waits. The answer, or nothing when the
    // deadline passed first; either way every other piece read is appended
    // to others.
    std::optional<std::string> Run(TZelCustomCommDevice& device, std::string_view request, std::uint32_t& startTick,
                                   std::uint32_t& nowTick, std::deque<std::string>& others);

private:
    AnswerTest isAnswer_;
    std::uint32_t deadlineMs_;
};
