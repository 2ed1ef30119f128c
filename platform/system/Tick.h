#pragma once
// The platform's millisecond tick and blocking sleep.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows
// tick counter, so callers must compare ticks by unsigned difference.
// Comes from the installed tick source, by default the real clock.
std::uint32_t tickCount();

// The real clock's tick, whatever source is installed.
std::uint32_t realTickCount();

// Tests install a source to show a wrap of the counter, or to let a deadline
// pass in fewer real milliseconds; nullptr restores the real clock.
using TickSource = std::uint32_t (*)();
void setTickSource(TickSource source);

// Blocks the calling thread for at least ms milliseconds.
void sleepMs(std::uint32_t ms);

}  // namespace platform
