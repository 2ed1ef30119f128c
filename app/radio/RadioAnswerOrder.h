#pragma once
// Which of the radio's answers has the last word on the status line. The
// radio may send the answers to two requests at once, in either order; the
// answer to the later request keeps its text there, and the answer to the
// earlier one takes effect without replacing it. Two answers to requests of
// one kind cannot be told apart: the last that comes counts as the later.
#include <cstdint>
#include <map>

class RadioAnswerOrder {
public:
    // A request went out that the radio answers with this letter.
    void Asked(char answerLetter);
    // An answer came: true when its text may replace the status line's.
    bool MayShow(char answerLetter);

private:
    std::uint64_t lastAsked_ = 0;
    // The order of the latest request of each answer letter.
    std::map<char, std::uint64_t> askedAt_;
    // The order of the request whose answer's text stands.
    std::uint64_t shown_ = 0;
};
