/*
 * Checks PlainGuiQueue. post may be called from any thread. The static runPosted, called on the
 * thread that created the queues, runs their pending calls in posting order and returns how many
 * ran. When none are pending, it waits up to a given time.
 */
#include "platform/events/PlainGuiQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::PlainGuiQueue;

TEST(PlainGuiQueue, CallsPostedFromAnotherThreadRunInOrderOnTheOwningThread)
{
    PlainGuiQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            queue.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means all hundred calls are queued, so the count runPosted returns is exact.
    poster.join();

    EXPECT_EQ(PlainGuiQueue::runPosted(), 100);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
        // Every call runs on the test thread, not on the thread that posted it.
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
}

TEST(PlainGuiQueue, RunPostedWaitsForALateCallAndReturnsEmptyHandedAfterTheWait)
{
    PlainGuiQueue queue;
    bool ran = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(50ms);
        queue.post([&] { ran = true; });
    });
    // The wait ends when the call arrives after about 50 ms, well before the 10 s bound.
    EXPECT_EQ(PlainGuiQueue::runPosted(10s), 1);
    poster.join();
    EXPECT_TRUE(ran);

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PlainGuiQueue::runPosted(30ms), 0);
    // With nothing posted, runPosted spends the whole wait before returning 0.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(PlainGuiQueue, CallsOfADestroyedQueueNeverRunWhileOthersStillDo)
{
    PlainGuiQueue kept;
    int keptCalls = 0;
    int droppedCalls = 0;
    {
        PlainGuiQueue dropped;
        dropped.post([&] { ++droppedCalls; });
        kept.post([&] { ++keptCalls; });
    }
    EXPECT_EQ(PlainGuiQueue::runPosted(), 1);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(droppedCalls, 0);
}

TEST(PlainGuiQueue, QueuesOfOtherThreadsAreNotRunHere)
{
    int calls = 0;
    std::thread other([&] {
        PlainGuiQueue foreign;
        foreign.post([&] { ++calls; });
    });
    other.join();
    // The foreign queue belongs to the other thread, so its call stays unrun here.
    EXPECT_EQ(PlainGuiQueue::runPosted(), 0);
    EXPECT_EQ(calls, 0);
}
