/*
 * Checks TCommQueue, the byte ring behind the engine's buffers: In copies bytes in and returns how
 * many fit, Out returns them in order, and a ring of size N holds at most N − 1 bytes.
 * fGetFreeSpace gives the free area as up to two pieces to fill in place, which Commit then counts
 * as stored. Resizing to zero or a failed allocation leaves a ring that moves nothing.
 */
#include "comm/EComm32Error.h"
#include "comm/TCommQueue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using KestrumComm32::EComm32Error;
using KestrumComm32::TCommQueue;

namespace {

// Sizes the string to len, then cuts it to the count Out returned, so a short read gives a short
// string.
std::string take(TCommQueue& ring, long len)
{
    std::string out(static_cast<std::size_t>(len), '\0');
    out.resize(static_cast<std::size_t>(ring.Out(out.data(), len)));
    return out;
}

}  // namespace

TEST(CommQueue, HoldsOneByteLessThanItsSizeAndReportsTheShortCount)
{
    // Free space ends one byte before the read index, so 8192 bytes of storage hold 8191.
    TCommQueue ring(8192);
    const std::string block(10000, 'x');
    EXPECT_EQ(ring.In(block.data(), 10000), 8191);
    EXPECT_EQ(ring.fGetUsed(), 8191);
    EXPECT_EQ(ring.In(block.data(), 1), 0);
    const char c = 'y';
    EXPECT_EQ(ring.In(&c), 0);
    EXPECT_EQ(take(ring, 10000).size(), 8191u);
    EXPECT_EQ(ring.fGetUsed(), 0);
}

TEST(CommQueue, BlockCrossingTheEndComesBackInOrder)
{
    TCommQueue ring(16);
    const std::string filler = "0123456789";
    ASSERT_EQ(ring.In(filler.data(), 10), 10);
    ASSERT_EQ(take(ring, 10), filler);  // both indexes now at 10
    const std::string block = "abcdefghijklm";  // 13 bytes: 6 to the end, 7 from the start
    ASSERT_EQ(ring.In(block.data(), 13), 13);
    char first = 0;
    // The one-byte Out returns 1 for a byte taken.
    ASSERT_EQ(ring.Out(&first), 1);
    EXPECT_EQ(first, 'a');
    EXPECT_EQ(take(ring, 100), block.substr(1));
}

TEST(CommQueue, FreeSpaceFilledInPlaceWrapsIntoASecondPieceAndComesBackInOrder)
{
    TCommQueue ring(16);
    const std::string filler = "0123456789";
    ASSERT_EQ(ring.In(filler.data(), 10), 10);
    ASSERT_EQ(take(ring, 6), "012345");  // 4 bytes held from index 6; the write index is at 10

    TCommQueue::TFreeSpace space = ring.fGetFreeSpace();
    ASSERT_EQ(space.firstLength, 6) << "up to the end of the buffer";
    ASSERT_EQ(space.secondLength, 5) << "from the start up to one before the read index";
    const std::string block = "abcdefghijk";
    block.copy(space.first, 6);
    block.copy(space.second, 5, 6);
    // Commit(11) makes the bytes written in place count as stored: 4 held plus 11 gives 15, all a
    // 16-byte ring holds.
    ring.Commit(11);
    EXPECT_EQ(ring.fGetFree(), 0);
    space = ring.fGetFreeSpace();
    EXPECT_EQ(space.firstLength + space.secondLength, 0);
    EXPECT_EQ(take(ring, 100), "6789" + block);

    TCommQueue noBuffer(0);
    space = noBuffer.fGetFreeSpace();
    EXPECT_EQ(space.firstLength + space.secondLength, 0);
}

TEST(CommQueue, SizeZeroDiscardsDataFreesTheBufferAndKeepsTheSize)
{
    TCommQueue ring(64);
    ring.In("abc", 3);
    // A zero size frees the buffer with its contents, yet fGetSize still reports 64.
    ring.fSetBufSize(0);
    EXPECT_FALSE(ring.fHasBuffer());
    EXPECT_EQ(ring.fGetSize(), 64);
    char c = 0;
    char buf[4];
    EXPECT_EQ(ring.In("abc", 3), 0);
    EXPECT_EQ(ring.In(&c), 0);
    EXPECT_EQ(ring.Out(buf, 4), 0);
    EXPECT_EQ(ring.Out(&c), 0);
}

TEST(CommQueue, NullAndEmptyArgumentsMoveNothing)
{
    TCommQueue ring(8);
    EXPECT_EQ(ring.In(nullptr, 3), 0);
    EXPECT_EQ(ring.In("abc", 0), 0);
    EXPECT_EQ(ring.In(static_cast<const char*>(nullptr)), 0);
    char c;
    EXPECT_EQ(ring.Out(&c), 0);  // empty
    ring.In("a", 1);
    EXPECT_EQ(ring.Out(nullptr, 1), 0);
    EXPECT_EQ(ring.Out(&c, -1), 0);
}

TEST(CommQueue, FailedGrowthThrowsOutOfMemoryAndKeepsBufferAndSize)
{
    TCommQueue ring(32);
    ring.In("abc", 3);
    try {
        // No allocation of LONG_MAX bytes succeeds, so growing throws code 1.
        ring.fSetBufSize(std::numeric_limits<long>::max());
        FAIL() << "no exception";
    } catch (const EComm32Error& e) {
        EXPECT_EQ(e.ErrorCode, 1);
    }
    EXPECT_TRUE(ring.fHasBuffer());
    EXPECT_EQ(ring.fGetSize(), 32);
    EXPECT_EQ(ring.In("abcd", 4), 4);  // the contents were discarded, the ring still works
    EXPECT_EQ(take(ring, 10), "abcd");
}

TEST(CommQueue, FailedAllocationInTheConstructorLeavesARingWithoutBuffer)
{
    // The constructor does not throw on a failed allocation; the ring just has no buffer.
    TCommQueue ring(std::numeric_limits<long>::max());
    EXPECT_FALSE(ring.fHasBuffer());
    EXPECT_EQ(ring.In("a", 1), 0);
}
