/*
 * Checks the radio frame builders and readers byte for byte: the fixed requests, the air-baud
 * write, the table write, the pass-through request, and reading table and air-baud replies. Each
 * frame shown starts with 0x96, then a byte equal to the frame size less two (0x55 = 85 for 87
 * bytes), then 0x80, a letter and two zeros. It ends with the XOR of all earlier bytes, which
 * xorOf recomputes to build expectations.
 */
#include "app/radio/RadioFrames.h"
#include "tests/support/ByteString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::bytes;

using namespace RadioFrames;

unsigned char xorOf(std::string_view frame)
{
    // Starting from 0 means an empty frame gives checksum 0.
    unsigned char sum = 0;
    for (char c : frame)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

TEST(RadioFramesTest, FixedRequestsAreExactBytes)
{
    EXPECT_EQ(ReadTableRequest(), bytes({0x96, 0x05, 0x80, 0x63, 0x00, 0x00, 0x70}));
    EXPECT_EQ(QueryAirBaudRequest(), bytes({0x96, 0x05, 0x80, 0x72, 0x00, 0x00, 0x61}));
    const std::string head = bytes({0x96, 0x0A, 0x80, 0x70, 0x00, 0x00, 0x37, 0xEE, 0xED, 0x17});
    // Index 0 selects rate byte 0x55, while both 1 and −1 select 0x40. An unselected index
    // therefore writes the same frame as index 1.
    for (const auto& [index, rate] : {std::pair{0, 0x55}, {1, 0x40}, {-1, 0x40}}) {
        std::string expected = head + bytes({rate});
        expected += static_cast<char>(xorOf(expected));
        EXPECT_EQ(WriteAirBaudRequest(index), expected) << index;
        EXPECT_EQ(WriteAirBaudRequest(index).size(), 12u);
    }
}

TEST(RadioFramesTest, TableWriteCarriesTwentyBigEndianSlotsPerHalf)
{
    ChannelCodes codes;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        codes.transmit[slot] = static_cast<std::uint16_t>(0x1100 + slot);
        codes.receive[slot] = static_cast<std::uint16_t>(0xA200 + slot);
    }
    const AnsiString frame = WriteTableRequest(codes);
    // 6 header bytes + 2 halves × 20 slots × 2 bytes + 1 checksum = 87. Transmit slot 19 sits at 6
    // + 38 = 44 and receive slot 0 at 46, each stored high byte first.
    ASSERT_EQ(frame.size(), 87u);
    EXPECT_EQ(frame.substr(0, 6), bytes({0x96, 0x55, 0x80, 0x61, 0x00, 0x00}));
    EXPECT_EQ(frame.substr(6, 4), bytes({0x11, 0x00, 0x11, 0x01}));
    EXPECT_EQ(frame.substr(44, 2), bytes({0x11, 0x13}));
    EXPECT_EQ(frame.substr(46, 4), bytes({0xA2, 0x00, 0xA2, 0x01}));
    EXPECT_EQ(frame.substr(84, 2), bytes({0xA2, 0x13}));
    EXPECT_EQ(static_cast<unsigned char>(frame[86]), xorOf(frame.substr(0, 86)));
}

TEST(RadioFramesTest, PassThroughCodeFollowsTheBoardType)
{
    // Board type 51 gives code 0x01 and the other types shown give 0x0A, which also changes the
    // byte before CR LF.
    EXPECT_EQ(PassThroughRequest(51), bytes({0x24, 0x24, 0x47, 0x51, 0x01, 0x00, 0x01, 0x16, 0x0D, 0x0A}));
    EXPECT_EQ(PassThroughRequest(2), bytes({0x24, 0x24, 0x47, 0x51, 0x01, 0x00, 0x0A, 0x1D, 0x0D, 0x0A}));
    EXPECT_EQ(PassThroughCode(0), 10);
    EXPECT_EQ(PassThroughCode(255), 10);
}

std::string tableReply(std::size_t size)
{
    // Builds a letter-d reply whose slot bytes encode the half and the slot index, then cuts it to
    // the requested size so tests can end it anywhere.
    std::string reply = bytes({0x96, 0x55, 0x80, 'd', 0, 0});
    for (int half = 0; half < 2; ++half)
        for (int slot = 0; slot < 20; ++slot)
            reply += bytes({half == 0 ? 0x47 : 0x5A, slot});
    reply += static_cast<char>(xorOf(reply));
    return reply.substr(0, size);
}

TEST(RadioFramesTest, TableReplyGivesSlotsZeroToFifteenOfBothHalves)
{
    const std::optional<ChannelCodes> codes = ReadTableReply(tableReply(87));
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->transmit[0], 0x4700);
    EXPECT_EQ(codes->transmit[15], 0x470F);
    EXPECT_EQ(codes->receive[0], 0x5A00);
    EXPECT_EQ(codes->receive[15], 0x5A0F);
    EXPECT_EQ(codes->transmit[16], 0) << "slots beyond the window's channels are not read";
    EXPECT_EQ(ReplyLetter(tableReply(87)), 'd');
}

TEST(RadioFramesTest, TableReplyEndingBeforeItsLastUsedSlotIsRefused)
{
    // Receive slot 15 occupies offsets 46 + 30 = 76 and 77, so 78 bytes is the shortest reply
    // accepted and 77 is refused.
    EXPECT_TRUE(ReadTableReply(tableReply(78))) << "ends right after receive slot 15";
    for (std::size_t size : {0u, 4u, 6u, 46u, 77u})
        EXPECT_FALSE(ReadTableReply(tableReply(size))) << size;
}

TEST(RadioFramesTest, AirBaudReplyReadsByteTen)
{
    std::string reply = bytes({0x96, 0x0A, 0x80, 's', 0, 0, 0x37, 0xEE, 0xED, 0x17, 0x55, 0});
    EXPECT_EQ(AirBaudIs9600(reply), true);
    for (int other : {0x40, 0x00, 0xFF}) {
        reply[10] = static_cast<char>(other);
        EXPECT_EQ(AirBaudIs9600(reply), false) << other;
    }
    // Ten bytes don't reach offset 10, so the result is no answer rather than false.
    EXPECT_EQ(AirBaudIs9600(reply.substr(0, 10)), std::nullopt);
}

}  // namespace
