#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <poll.h>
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
    EXPECT_EQ(Event::waitAny({&a, &b}, 0), 1);
    EXPECT_FALSE(b.isSet());
    a.set();
    b.set();
    EXPECT_EQ(Event::waitAny({&a, &b}, 0), 0);
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    Event event(false);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.set();
    });
    EXPECT_TRUE(event.wait());
    setter.join();
}

namespace {

// What a waiter woken the moment the descriptor turned readable would see.
struct WokenWaiterView {
    bool readable = false;
    bool set = false;
};
WokenWaiterView wokenWaiterView;

void lookAsAWokenWaiter(Event& event)
{
    pollfd ready{event.fd(), POLLIN, 0};
    wokenWaiterView = {::poll(&ready, 1, 0) == 1, event.isSet()};
}

}  // namespace

// A waiter the descriptor wakes must find the event set and take it, or it
// polls again at once and spins until the setter runs on.
TEST(Event, AWaiterWokenByTheDescriptorFindsTheEventSetAndTakesIt)
{
    for (const bool manualReset : {true, false}) {
        SCOPED_TRACE(manualReset ? "manual reset" : "automatic reset");
        Event event(manualReset);
        wokenWaiterView = {};
        Event::signalledHook = &lookAsAWokenWaiter;
        event.set();
        Event::signalledHook = nullptr;
        EXPECT_TRUE(wokenWaiterView.readable);
        EXPECT_TRUE(wokenWaiterView.set);
        EXPECT_TRUE(event.claim());
        EXPECT_EQ(event.claim(), manualReset);
    }
}
