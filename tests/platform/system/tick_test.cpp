/*
 * Checks that tickCount, read before and after a 20 ms sleepMs, advances by at least 20.
 */
#include "platform/system/Tick.h"

#include <gtest/gtest.h>

TEST(Tick, SleepAdvancesTheTickByAtLeastTheSleep)
{
    const std::uint32_t before = platform::tickCount();
    platform::sleepMs(20);
    const std::uint32_t elapsed = platform::tickCount() - before;  // wraps safely
    EXPECT_GE(elapsed, 20u);
}
