#pragma once
// Tick sources for tests that wait for a protocol deadline without waiting
// for it in real time.
#include "platform/system/Tick.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace testsupport {

// Installs a tick source for the object's life.
class TickSourceInstalled {
public:
    explicit TickSourceInstalled(platform::TickSource source) { platform::setTickSource(source); }
    ~TickSourceInstalled() { platform::setTickSource(nullptr); }
    TickSourceInstalled(const TickSourceInstalled&) = delete;
    TickSourceInstalled& operator=(const TickSourceInstalled&) = delete;
};

// A tick that runs 50 ms per look, so a 3000 ms deadline passes after 60
// looks instead of three seconds of polling.
inline std::uint32_t fastTickSource()
{
    static std::atomic<std::uint32_t> tick{0};
    return tick.fetch_add(50) + 50;
}

// A tick that runs ten times as fast as the real clock: a deadline passes
// sooner, yet leaves a receiver that answers at once time to do so.
inline std::uint32_t tenfoldTickSource()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 10);
}

// The real clock, moved forward by skipAhead: a test lets a deadline pass at
// the moment it chooses, however slow the machine.
inline std::atomic<std::uint32_t>& skippedMs()
{
    static std::atomic<std::uint32_t> skipped{0};
    return skipped;
}

inline std::uint32_t skippableTickSource()
{
    return platform::realTickCount() + skippedMs().load();
}

inline void skipAhead(std::uint32_t ms)
{
    skippedMs() += ms;
}

}  // namespace testsupport
