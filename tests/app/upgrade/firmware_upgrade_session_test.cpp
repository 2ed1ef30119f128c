// The upgrade's session without a window: a faulted block goes again as it
// was, and the deadlines hold across the wrap of the tick counter.
#include "app/upgrade/FirmwareUpgradeSession.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using FirmwareUpgrade::Acknowledgement;
using Block = FirmwareUpgradeSession::Block;

// Starts 256 ticks before the 32-bit counter wraps, so every deadline below falls only after the
// wrap. For example, start plus 120000 lands on tick 119744.
constexpr std::uint32_t kStartTick = 0xFFFF'FF00;

Block nextBlock(FirmwareUpgradeSession& session)
{
    FirmwareUpgradeSession::NextStep step = session.NextBlock();
    EXPECT_TRUE(std::holds_alternative<Block>(step));
    // Records a failure when the session offers no block, then returns an empty block so the test
    // can go on.
    return std::holds_alternative<Block>(step) ? std::get<Block>(step) : Block{};
}

TEST(FirmwareUpgradeSession, AFaultedBlockGoesAgainAsItWasAndTheDeadlinesHoldAcrossTheTickWrap)
{
    TestFolder folder;
    folder.write("HOST.098.rfw", std::string(300, 'f'));
    FirmwareUpgradeSession session;
    ASSERT_EQ(session.OpenFile(folder / "HOST.098.rfw"), std::nullopt);
    session.Start(3, kStartTick);
    EXPECT_EQ(session.Overdue(kStartTick + 119'999), std::nullopt);
    // The start answer is due within 120000 ticks. One tick less is not overdue; exactly 120000
    // is.
    ASSERT_NE(session.Overdue(kStartTick + 120'000), std::nullopt);

    ASSERT_EQ(session.TakeAnswer({.family = 98, .fastMode = false}, false), std::nullopt);
    const Block first = nextBlock(session);
    // The 300-byte file goes out as 256 then 44 bytes, in the family 098 layout without fast mode.
    EXPECT_EQ(first.bytesRead, 256u);
    session.BlockWritten(first, kStartTick + 10);
    EXPECT_EQ(session.Overdue(kStartTick + 10 + 9'999), std::nullopt);
    // Once a block is written, its acknowledgement is due within 10000 ticks of that write.
    ASSERT_NE(session.Overdue(kStartTick + 10 + 10'000), std::nullopt);

    const std::uint32_t firstAddress = FirmwareUpgrade::kHostStartAddress;
    // Status 1 at the block's own address is a fault to retry, not an end. So the next step hands
    // out the same block byte for byte.
    ASSERT_EQ(session.Judge(Acknowledgement{.marker = 1, .status = 1, .address = firstAddress}), std::nullopt);
    const Block again = nextBlock(session);
    EXPECT_EQ(again.bytes, first.bytes);
    session.BlockWritten(again, kStartTick + 20);

    ASSERT_EQ(session.Judge(Acknowledgement{.marker = 1, .status = 0, .address = firstAddress}), std::nullopt);
    const Block last = nextBlock(session);
    EXPECT_EQ(last.bytesRead, 44u);
    session.BlockWritten(last, kStartTick + 30);
    EXPECT_TRUE(session.AllSent());
    // The last block is acknowledged at the start address plus 256, the bytes already accepted.
    ASSERT_EQ(session.Judge(Acknowledgement{.marker = 1, .status = 0, .address = firstAddress + 256}),
              std::nullopt);
    EXPECT_TRUE(std::holds_alternative<FirmwareUpgradeSession::Finished>(session.NextBlock()));
}

}  // namespace
