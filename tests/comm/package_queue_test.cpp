/*
 * Tests a ring of fixed-size records. In copies a record into the next free slot, and Out copies
 * out and removes the oldest one. Read copies a waiting record without removing it. Each of these
 * calls returns 1 on success and 0 otherwise. One slot stays empty, so four slots hold three
 * records. SetQueue resizes the ring and drops whatever was queued.
 */
#include "comm/TCommPackageQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using KestrumComm32::TCommPackageQueue;

namespace {

// Builds a 32-byte record of one repeated byte, so a record's content shows which In stored it.
std::array<std::uint8_t, 32> record(std::uint8_t fill)
{
    std::array<std::uint8_t, 32> r;
    r.fill(fill);
    return r;
}

}  // namespace

TEST(PackageQueue, HoldsOneRecordLessThanItsSlotsAndKeepsOrderAcrossTheWrap)
{
    TCommPackageQueue queue(4, 32);
    std::array<std::uint8_t, 32> out{};
    // Three rounds of three Ins and three Outs carry both indices past the fourth slot, so the
    // later rounds check order after wrapping.
    for (int round = 0; round < 3; ++round) {
        for (std::uint8_t i = 1; i <= 3; ++i)
            EXPECT_EQ(queue.In(record(i + round).data()), 1);
        EXPECT_EQ(queue.In(record(9).data()), 0) << "full at slot count - 1";
        EXPECT_EQ(queue.Used(), 3u);
        for (std::uint8_t i = 1; i <= 3; ++i) {
            ASSERT_EQ(queue.Out(out.data()), 1);
            EXPECT_EQ(out, record(i + round));
        }
        EXPECT_EQ(queue.Out(out.data()), 0);
    }
}

TEST(PackageQueue, ReadCopiesTheIthWaitingRecordWithoutTakingIt)
{
    TCommPackageQueue queue(4, 32);
    std::array<std::uint8_t, 32> out{};
    queue.In(record(1).data());
    queue.Out(out.data());  // moves the read index off slot 0
    queue.In(record(2).data());
    queue.In(record(3).data());

    // Index 1 counts from the read index, which the earlier Out moved to slot 1, so it names
    // record 3 in slot 2. Index 2 is past the two waiting records.
    ASSERT_EQ(queue.Read(out.data(), 1), 1);
    EXPECT_EQ(out, record(3));
    EXPECT_EQ(queue.Read(out.data(), 2), 0);
    EXPECT_EQ(queue.Used(), 2u);
}

TEST(PackageQueue, SizesBelowTheMinimumsAreRaisedAndSetQueueDiscardsTheContents)
{
    // Sizes of 1 and 8 are raised to 2 slots and 32 bytes. With two slots the queue holds a single
    // record.
    TCommPackageQueue queue(1, 8);
    EXPECT_EQ(queue.SlotCount(), 2);
    EXPECT_EQ(queue.RecordSize(), 32);
    EXPECT_EQ(queue.In(record(1).data()), 1);
    EXPECT_EQ(queue.In(record(2).data()), 0);

    queue.SetQueue(16, 64);
    EXPECT_EQ(queue.Used(), 0u);
    EXPECT_EQ(queue.RecordSize(), 64);

    // After fRemoveQueue, both In and Out report 0.
    queue.fRemoveQueue();
    std::array<std::uint8_t, 64> big{};
    EXPECT_EQ(queue.In(big.data()), 0);
    EXPECT_EQ(queue.Out(big.data()), 0);
}
