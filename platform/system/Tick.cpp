/*
 * Serves the millisecond tick from an atomic, replaceable function pointer, falling back to the
 * steady clock, and sleeps the calling thread.
 */
#include "platform/system/Tick.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

std::atomic<TickSource> installedSource{nullptr};

}  // namespace

std::uint32_t realTickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Truncating to 32 bits gives the wrap: 2^32 + 5 ms reads as 5.
    return static_cast<std::uint32_t>(ms);
}

std::uint32_t tickCount()
{
    // The acquire load pairs with the release store in setTickSource.
    const TickSource source = installedSource.load(std::memory_order_acquire);
    return source ? source() : realTickCount();
}

void setTickSource(TickSource source)
{
    installedSource.store(source, std::memory_order_release);
}

void sleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
