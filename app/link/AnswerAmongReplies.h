#pragma once
// A reply awaited inside the handler that sends the request, among whatever
// else the receiver sends meanwhile (a GGA line, a list page that was owed):
// packaging stays on, each package read is cut into its replies, and the
// first piece that holds the answer, wherever it stands, ends the wait. Every
// other piece is handed on, in the order it came, to the reply handler. The
// wait also ends once more than the deadline has passed since the request was
// written. The window does not repaint meanwhile.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TZelCustomCommDevice;

class AnswerAmongReplies {
public:
    // The answer's bytes within a piece of a package, or nothing when the
    // piece holds no answer; whole tells a whole reply from the rest of a
    // package, from the first byte where none begins. Called for each piece
    // in the order it came, until one holds the answer.
    using AnswerTest = std::function<std::optional<std::string_view>(std::string_view piece, bool whole)>;
    // Takes a piece that holds no answer; the view lasts until it returns.
    using Other = std::function<void(std::string_view piece)>;

    AnswerAmongReplies(AnswerTest answerIn, std::uint32_t deadlineMs);

    // Writes the request (throwing Exception when the device does not take
    // it whole) and waits. startTick and nowTick are the caller's poll
    // ticks, kept up to date while it waits. The answer, or nothing when the
    // deadline passed first; either way every other piece read goes to
    // other, as it is read.
    std::optional<std::string> Run(TZelCustomCommDevice& device, std::string_view request, std::uint32_t& startTick,
                                   std::uint32_t& nowTick, const Other& other);

private:
    AnswerTest answerIn_;
    std::uint32_t deadlineMs_;
};
