#pragma once
// One request the simulated receiver has cut out of the bytes it received.
#include "tools/receiver-sim/JoinNext.h"

#include <chrono>
#include <cstddef>
#include <optional>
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

// An answer to a request and the time the receiver takes before it
// answers; empty bytes for no answer.
struct DelayedReply {
    std::chrono::milliseconds after{0};
    std::string bytes;
    // Counted from the request, not from the answer before it; answers to
    // later requests do not wait for it and may go out first.
    bool outOfOrder = false;
    // Held once its time has passed, until it joins the next write.
    std::optional<JoinNext> joinsNext{};
    // > 0: the answer goes out in two writes, the first this long, the
    // second splitPause after it, unless a fault on its key splits it.
    std::size_t splitAt = 0;
    std::chrono::milliseconds splitPause{0};
};

// The key under which STX/ETX board frames are handled.
inline const std::string kBoardFrameKey = "\x02";

}  // namespace receiver_sim
