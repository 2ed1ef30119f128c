#pragma once
// The platform's millisecond tick and blocking sleep.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the original
// platform's counter, so callers must compare ticks by unsigned difference.
std::uint32_t tickCount();

// Blocks the calling thread for at least ms milliseconds.
void sleepMs(std::uint32_t ms);

}  // namespace platform
