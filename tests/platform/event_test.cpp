/*
 * Checks Event: constructed with true it stays set until reset, with false a successful wait takes
 * the set state, and waitAny reports the index of a set event or -1 when the timeout passes.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Event;
using namespace std::chrono_literals;

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event event(true);
    EXPECT_FALSE(event.wait(0));
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(10));
}

TEST(Event, AutoResetIsTakenByTheWaitThatSeesIt)
{
    Event event(false);
    event.set();
    event.set();  // setting a set event changes nothing
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(10));
}

TEST(Event, WaitAnyGivesTheFirstSetEventOrMinusOneAfterTheTimeout)
{
    Event a(true), b(false);
    EXPECT_EQ(Event::waitAny({&a, &b}, 10), -1);
    b.set();
    // waitAny takes the auto-reset event it reports, so b is clear afterwards.
    EXPECT_EQ(Event::waitAny({&a, &b}, 0), 1);
    EXPECT_FALSE(b.isSet());
    a.set();
    b.set();
    // With both set, the lower index is reported.
    EXPECT_EQ(Event::waitAny({&a, &b}, 0), 0);
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    Event event(false);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.set();
    });
    // Without a timeout the wait blocks until the other thread sets the event.
    EXPECT_TRUE(event.wait());
    setter.join();
}
