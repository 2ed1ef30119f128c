#pragma once
// Waits on the calling thread until a condition holds, looking again after
// each pause. EventLoopWait.h is its twin for a thread that must keep Qt's
// event loop turning meanwhile.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// How long a test waits for what must come: long enough that only a fault,
// never a busy machine, runs it out.
inline constexpr std::chrono::milliseconds GenerousWait = std::chrono::seconds(30);

inline void shortPause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// False when the time ran out first. `pause` runs between two looks; the
// condition may do work of its own, such as taking what has arrived.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = GenerousWait,
                      const std::function<void()>& pause = shortPause)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pause();
    }
    return true;
}

}  // namespace testsupport
