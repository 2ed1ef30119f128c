/*
 * Wraps the steady clock, which wall-clock changes do not move, and a thread sleep.
 */
#include "platform/Tick.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t tickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The cast keeps the low 32 bits, so the tick wraps after about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

void sleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
