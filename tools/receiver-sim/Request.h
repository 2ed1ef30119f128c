#pragma once
// One request the simulated receiver has cut out of the bytes it received.
#include <string>

namespace receiver_sim {

struct Request {
    enum class Kind {
        DollarFrame,  // key: the four head bytes, e.g. "$$VC"
        BareCommand,  // key: the whole command, e.g. "$$SRST"
        BoardFrame,   // key: kBoardFrameKey
        TextLine,     // key: the text without its CR LF
        RadioFrame,   // key: 0x96 and the command letter (radioKey)
    };

    Kind kind;
    std::string key;
    std::string bytes;  // as received
};

// The key under which STX/ETX board frames are handled.
inline const std::string kBoardFrameKey = "\x02";

}  // namespace receiver_sim
