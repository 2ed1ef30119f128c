// The download's session without a window: how Timer2's ticks count towards
// the time-out and when a kept reply is processed.
#include "app/static/StaticDownloadSession.h"
#include "tools/receiver-sim/WireFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tick = StaticDownloadSession::Tick;

void expectQuietTicks(StaticDownloadSession& session, int count)
{
    for (int tick = 0; tick < count; ++tick)
        ASSERT_EQ(session.CountTick(), Tick::Waiting) << "tick " << tick;
}

TEST(StaticDownloadSession, ThirtyQuietTicksWaitTheNextGivesUpAndEveryReplyStartsTheCountAgain)
{
    StaticDownloadSession session;
    EXPECT_EQ(session.CountTick(), Tick::Idle);
    session.Start();
    expectQuietTicks(session, 29);

    session.TakeReply(receiver_sim::dollarFrame("Ft", "abc"));
    EXPECT_EQ(session.CountTick(), Tick::ReplyArrived);
    EXPECT_EQ(session.CheckedReplyData(), "abc");
    expectQuietTicks(session, 29);

    // Too long for the buffer: dropped, and still a sign of life.
    std::string oversized = receiver_sim::dollarFrame("Ft", "abc");
    oversized[4] = '\xF8';
    oversized[5] = '\x0F';
    session.TakeReply(oversized);
    expectQuietTicks(session, 30);
    EXPECT_EQ(session.CountTick(), Tick::GaveUp);
    EXPECT_EQ(session.CheckedReplyData(), "abc") << "the kept reply is the last that fitted";

    std::string badSum = receiver_sim::dollarFrame("Ft", "abc");
    badSum[badSum.size() - 3] ^= 1;
    session.TakeReply(badSum);
    EXPECT_EQ(session.CountTick(), Tick::ReplyArrived);
    EXPECT_EQ(session.CheckedReplyData(), std::nullopt);
}

}  // namespace
