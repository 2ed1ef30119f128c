#pragma once
// Ways the simulated receiver can misbehave when it answers, on request.
#include "tools/receiver-sim/JoinNext.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace receiver_sim {

struct Fault {
    bool silent = false;         // no answer at all
    bool wrongChecksum = false;  // the "$$" or radio reply's checksum byte is off
    std::string leadingGarbage{};  // sent before the reply, e.g. "$" for "$$$SH"
    std::size_t splitAt = 0;     // > 0: the reply goes out in two writes, the first this long
    std::chrono::milliseconds splitPause{100};
    std::chrono::milliseconds delay{0};  // before the (first) write
    std::optional<std::size_t> truncateTo{};  // the reply cut to this many bytes
    std::string trailing{};      // sent right behind the reply, as part of it
    // Held after its delay until it joins the next write; in place of the
    // handler's own.
    std::optional<JoinNext> joinsNext{};
};

// One write to the tool, after a pause counted from the previous one.
struct TimedWrite {
    std::chrono::milliseconds after;
    std::string bytes;
};

// The writes that carry reply under fault.
std::vector<TimedWrite> faultedWrites(std::string reply, const Fault& fault);

}  // namespace receiver_sim
