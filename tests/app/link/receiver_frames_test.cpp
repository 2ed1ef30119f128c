/*
 * Exercises the receiver's framing helpers. BuildFrame lays a frame out as "$$", a two-letter
 * type, a little-endian length word, the data, one checksum byte and CR LF, and it is tested next
 * to the fixed board frames and text commands. ChecksumOk, DataLength and HeldData are tried on
 * whole frames and on cut ones. ReplyCollector hunts for a head across successive Feed calls,
 * keeps bytes from the head onward up to its capacity, and is queried by HasBytesAfterHead and
 * HasWholeFrameWithData. PollDeadlinePassed is checked across the 32-bit tick wrap, and most tests
 * are tables whose rows name themselves in the failure text.
 */
#include "app/link/ReceiverFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using namespace ReceiverFrames;

// Builds a byte string from small integers, so table rows can spell raw wire bytes, including NUL
// and values above 0x7F, without a literal being cut at its first NUL.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Each row pairs the bytes produced with the expected wire image. For 300 data bytes the length
// word at offsets 4 and 5 is 300 = 0x012C, sent low byte first as 2C 01. The text commands carry
// explicit sizes because several end in a NUL that a plain literal would drop.
TEST(ReceiverFrames, WireBytesOfRequestsFramesAndCommands)
{
    const struct {
        const char* what;
        std::string actual;
        std::string expected;
    } cases[] = {
        {"product information request", BuildFrame("SH", ""), "$$SH" + bytes({0x00, 0x00, 0x1B, 0x0D, 0x0A})},
        {"instrument information request", BuildFrame("VC", ""), "$$VC" + bytes({0x00, 0x00, 0x15, 0x0D, 0x0A})},
        {"signal test start", BuildFrame("GQ", bytes({0x03})),
         bytes({0x24, 0x24, 0x47, 0x51, 0x01, 0x00, 0x03, 0x14, 0x0D, 0x0A})},
        {"length word is little-endian", BuildFrame("GC", std::string(300, '\0')).substr(4, 2), bytes({0x2C, 0x01})},
        {"output-off frame", std::string(kOutputOffFrame),
         bytes({0x02, 0x00, 0x64, 0x0D, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x07, 0x04, 0xFF, 0x00, 0x00, 0x00,
                0x7F, 0x03})},
        {"COM1 GGA frame", std::string(kCom1GgaFrame),
         bytes({0x02, 0x00, 0x64, 0x0D, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x07, 0x04, 0x06, 0x00, 0x03, 0x00,
                0x89, 0x03})},
        {"COM2 GGA frame", std::string(kCom2GgaFrame),
         bytes({0x02, 0x00, 0x64, 0x0D, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x07, 0x04, 0x06, 0x01, 0x03, 0x00,
                0x8A, 0x03})},
        {"unlogall com1 on open", std::string(kUnlogallCom1OnOpen), std::string("unlogall com1\r\n\0", 16)},
        {"unlogall com1 before the modem block", std::string(kUnlogallCom1), std::string("unlogall com1\r\n", 15)},
        {"Unlogall", std::string(kUnlogall), std::string("Unlogall\r\n\0", 11)},
        {"GGA on COM1", std::string(kLogGpggaCom1), std::string("log gpgga ontime 1\r\n\0", 21)},
        {"GGA on COM2", std::string(kLogGpggaCom2), std::string("log com2 gpgga ontime 1\r\n\0", 26)},
        {"saveconfig", std::string(kSaveConfig), std::string("saveconfig\r\n\0", 13)},
        {"restore baud", std::string(kRestoreBaudCommand), "$$SRST"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// 0xFFFF is the largest count the two-byte length word holds, so 65535 data bytes still build and
// report that length. 65536 bytes would not fit the word and are refused with std::length_error.
TEST(ReceiverFrames, DataBeyondWhatTheLengthWordCountsIsRefused)
{
    EXPECT_EQ(DataLength(BuildFrame("GC", std::string(0xFFFF, 'd'))), 0xFFFF);
    EXPECT_THROW(BuildFrame("GC", std::string(0x10000, 'd')), std::length_error);
}

// Bytes 1 through 16 of each fixed board frame are summed, and byte 17 must equal that sum modulo
// 256; byte 3 must be 13 in all three frames.
TEST(ReceiverFrames, BoardFramesCarryTheSumOfStatusTypeLengthAndData)
{
    for (std::string_view frame : {kOutputOffFrame, kCom1GgaFrame, kCom2GgaFrame}) {
        unsigned sum = 0;
        for (std::size_t i = 1; i < 17; ++i)
            sum += static_cast<unsigned char>(frame[i]);
        EXPECT_EQ(static_cast<unsigned char>(frame[3]), 13u);
        EXPECT_EQ(static_cast<unsigned char>(frame[17]), sum % 256);
    }
}

// The good frame is 17 bytes: head at 0 to 3, length at 4 and 5, data at 6 to 13, checksum at 14,
// CR LF at 15 and 16. Flipping byte 8 corrupts the data and byte 14 the checksum, while setting
// byte 5 to 0x7F makes the length word count far more bytes than exist. A frame without CR LF
// still passes, so ChecksumOk needs bytes only through the checksum.
TEST(ReceiverFrames, ChecksumAcceptsGoodRepliesAndRejectsCorruptOrShortOnes)
{
    const std::string good = BuildFrame("VC", "ABCDEFGH");
    std::string corruptData = good;
    corruptData[8] ^= 0x01;
    std::string corruptChecksum = good;
    corruptChecksum[14] ^= 0x40;
    std::string absurdLength = good;
    absurdLength[5] = '\x7F';

    const struct {
        const char* what;
        std::string frame;
        bool ok;
    } cases[] = {
        {"good", good, true},
        {"good without CR LF", good.substr(0, good.size() - 2), true},
        {"data byte flipped", corruptData, false},
        {"checksum byte flipped", corruptChecksum, false},
        {"checksum not yet arrived", good.substr(0, 14), false},
        {"length word longer than the bytes", absurdLength, false},
        {"head only", "$$VC", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChecksumOk(c.frame), c.ok) << c.what;
}

// The "$$" at the end of the first read is a partial head that the second read completes.
// Collected then starts at the head, without the leading "xx", and counts two bytes after it.
TEST(ReplyCollector, FindsAHeadSplitAcrossReadsAndCollectsTheFrameFromIt)
{
    ReplyCollector collector("$$SH");
    collector.Feed("xx$$");
    EXPECT_FALSE(collector.HeadComplete());
    collector.Feed(std::string("SH\x12\x00", 4));
    EXPECT_TRUE(collector.HeadComplete());
    EXPECT_EQ(collector.Collected(), std::string("$$SH\x12\x00", 6));
    EXPECT_EQ(collector.CountAfterHead(), 2u);
}

// On a mismatch the matcher resets and does not retry the breaking byte as a new first '$'. For
// "$$$SH", two '$' match, the third breaks the wait for 'S' and is dropped, so no head forms. In
// "$$SX$$SH" the X breaks the match and the following "$$SH" is then found whole.
TEST(ReplyCollector, ByteThatBreaksAPartialMatchIsNotTriedAsANewStart)
{
    const struct {
        std::string stream;
        bool found;
    } cases[] = {
        {"$$$SH....", false},
        {"$$$$SH....", false},
        {"$$$$$SH....", true},  // the fourth '$' starts afresh after the third reset
        {"$$S$$SH....", false},
        {"$$SX$$SH....", true},
    };
    // Fed whole and split in two reads at every byte: a read boundary
    // changes nothing.
    for (const auto& c : cases) {
        for (std::size_t split = 0; split <= c.stream.size(); ++split) {
            ReplyCollector collector("$$SH");
            collector.Feed(c.stream.substr(0, split));
            collector.Feed(c.stream.substr(split));
            EXPECT_EQ(collector.HeadComplete(), c.found) << c.stream << " split after byte " << split;
        }
    }
}

// HasBytesAfterHead needs at least the given count after the head, so 19 bytes fail and 20 pass.
// The instrument frame with 40 data bytes is 49 bytes long, and its first 46 hold head, length and
// data but not the checksum. Completion therefore waits for byte 47 and never for CR LF. A frame
// without data, or with a bad checksum, never counts as complete.
TEST(ReplyCollector, CompletionTestsOfTheExchanges)
{
    ReplyCollector product("$$SH");
    product.Feed("$$SH" + std::string(19, 'x'));
    EXPECT_FALSE(HasBytesAfterHead(product, 20));
    product.Feed("x");
    EXPECT_TRUE(HasBytesAfterHead(product, 20));

    const std::string instrument = BuildFrame("VC", std::string(40, '\x01'));
    ReplyCollector whole("$$VC");
    whole.Feed(instrument.substr(0, 46));
    EXPECT_FALSE(HasWholeFrameWithData(whole));
    whole.Feed(instrument.substr(46, 1));
    EXPECT_TRUE(HasWholeFrameWithData(whole));

    ReplyCollector empty("$$VC");
    empty.Feed(BuildFrame("VC", ""));
    EXPECT_FALSE(HasWholeFrameWithData(empty)) << "a frame without data does not complete";

    std::string corrupt = instrument;
    corrupt[10] ^= 0x55;
    ReplyCollector bad("$$VC");
    bad.Feed(corrupt);
    EXPECT_FALSE(HasWholeFrameWithData(bad));
}

// Feeding exactly kCollectCapacity bytes does not overflow; one more byte sets Overflowed while
// Collected stays at the capacity.
TEST(ReplyCollector, StopsCollectingAtItsCapacity)
{
    ReplyCollector collector("$$VC");
    collector.Feed("$$VC" + std::string(kCollectCapacity - 4, 'x'));
    EXPECT_FALSE(collector.Overflowed());
    collector.Feed("y");
    EXPECT_TRUE(collector.Overflowed());
    EXPECT_EQ(collector.Collected().size(), kCollectCapacity);
    // An absurd length word can never be satisfied within the buffer.
    ReplyCollector absurd("$$VC");
    absurd.Feed(std::string("$$VC\xFF\xFF", 6) + std::string(400, 'z'));
    EXPECT_TRUE(absurd.Overflowed());
    EXPECT_FALSE(HasWholeFrameWithData(absurd));
    // A buffer smaller than the head is full once the head is in.
    ReplyCollector tiny("$$VC", 2);
    tiny.Feed("$$VC" + std::string(50, 'z'));
    EXPECT_TRUE(tiny.Overflowed());
    // The head is kept whole even though it exceeds a capacity of 2, and nothing after it is
    // stored.
    EXPECT_EQ(tiny.Collected(), "$$VC");
}

// The deadline passes only when now minus start, taken as an unsigned 32-bit value, exceeds the
// timeout. 4000 - 1000 = 3000 is not past 3000, while 3001 is. Across the wrap, 0x100 - 0xFFFFFF00
// = 0x200 (512 ms) and 0xC00 - 0xFFFFFF00 = 0xD00 (3328 ms).
TEST(ReceiverFrames, PollDeadlineUsesTheUnsignedTickDifference)
{
    const struct {
        std::uint32_t start, now;
        bool passed;
    } cases[] = {
        {1000, 4000, false},
        {1000, 4001, true},
        {0xFFFFFF00u, 0x00000100u, false},  // 512 ms across the wrap
        {0xFFFFFF00u, 0x00000C00u, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PollDeadlinePassed(c.start, c.now, 3000), c.passed) << c.start << " " << c.now;
}

// The generator has a fixed seed, so a failing stream can be replayed. Streams of up to 419 bytes
// are fed in reads of 1 to kPollReadSize bytes. Both completion tests run after every read, so
// they also parse partial and absurd frames, and Collected must never grow past kCollectCapacity.
TEST(ReplyCollector, RandomStreamsInRandomReadsStayWithinTheBuffer)
{
    std::mt19937 random(6);
    const std::string heads[] = {"$$SH", "$$VC"};
    for (int round = 0; round < 2000; ++round) {
        std::string stream;
        const std::size_t size = random() % 420;
        while (stream.size() < size) {
            // Mix plain noise with pieces of real heads and absurd length words.
            switch (random() % 4) {
            case 0: stream += heads[random() % 2]; break;
            case 1: stream += std::string("$$VC\xFF\xFF", 6); break;
            default: stream += static_cast<char>(random() % 256); break;
            }
        }
        ReplyCollector collector(heads[round % 2]);
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t chunk = std::min<std::size_t>(1 + random() % kPollReadSize, stream.size() - at);
            collector.Feed(std::string_view(stream).substr(at, chunk));
            at += chunk;
            HasBytesAfterHead(collector, 20);
            HasWholeFrameWithData(collector);
        }
        EXPECT_LE(collector.Collected().size(), kCollectCapacity);
    }
}

// HeldData returns the data once every byte the length word counts is present, with no need for
// the checksum or CR LF: the 12-byte "abc" frame cut to 9 bytes still yields "abc". A zero length
// yields an empty view. Cuts at 0, 4, 5 or 8 bytes end inside the head, the length word or the
// data and yield nothing, as does a length of 0xFFFF over 300 bytes.
TEST(ReceiverFrames, HeldDataIsTheDataOnlyWhenEveryByteTheLengthWordCountsIsHeld)
{
    const std::string frame = BuildFrame("GA", "abc");
    EXPECT_EQ(HeldData(frame), std::optional<std::string_view>("abc"));
    EXPECT_EQ(HeldData(frame.substr(0, 9)), std::optional<std::string_view>("abc")) << "no checksum needed";
    EXPECT_EQ(HeldData(std::string("$$GA\x00\x00", 6)), std::optional<std::string_view>(""));
    for (std::size_t cut : {0u, 4u, 5u, 8u})
        EXPECT_FALSE(HeldData(frame.substr(0, cut))) << cut;
    EXPECT_FALSE(HeldData(std::string("$$GA\xFF\xFF", 6) + std::string(300, 'x')));
}

}  // namespace
