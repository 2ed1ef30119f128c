#pragma once
// An answer held back to go out with the receiver's next write, whatever
// that is (another answer or a GGA line), the way a receiver's bytes can
// arrive together. Its delay runs first: it is held from when it would have
// gone out. Answers held at once join the next write in the order they were
// held, each in its place; every write of a split answer is held.
#include <chrono>

namespace receiver_sim {

struct JoinNext {
    enum class Place { InFront, Behind };
    Place place = Place::InFront;
    // Behind only: 0 puts the held answer in the same write; more sends it
    // as a write of its own this long after.
    std::chrono::milliseconds gap{0};
};

}  // namespace receiver_sim
