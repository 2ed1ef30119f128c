/*
 * Tests the StaticParameters functions without a window: the request frames they build, byte by
 * byte; the checks on the interval and elevation-mask boxes; the set of offered intervals and the
 * padding of the serial; and the parsing of the two reply types. Every frame shown has the same
 * layout: "$$", a two-letter type, two length bytes, the data, one checksum byte, then CR LF. Each
 * box check returns either nothing or a refusal that carries a message and the text to put back in
 * the box.
 */
#include "app/static/StaticParameters.h"

#include <gtest/gtest.h>

using namespace StaticParameters;

namespace {

// Builds the string from unsigned chars, so NULs and bytes above 0x7F go in as written and need no
// casts or escapes.
std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

TEST(StaticParametersFrames, RequestsCarryTheirTypeDataAndChecksum)
{
    // The checksum is the XOR of every byte from the type letters through the data: 0x46 ^ 0x4A =
    // 0x0C here. For the set frame below, 0x0C ^ 0x02 ^ 0x00 ^ 0x01 ^ 0x0C = 0x03.
    EXPECT_EQ(ReadIntervalAndMaskRequest(), bytes({0x24, 0x24, 0x46, 0x4A, 0, 0, 0x0C, 0x0D, 0x0A}));
    EXPECT_EQ(ReadPrefixAndSerialRequest(), bytes({0x24, 0x24, 0x46, 0x4B, 0, 0, 0x0D, 0x0D, 0x0A}));
    EXPECT_EQ(SetIntervalAndMaskRequest(1, 12), bytes({0x24, 0x24, 0x46, 0x4A, 2, 0, 1, 12, 0x03, 0x0D, 0x0A}));
    // 0x105 goes out as 5, so only the low byte of the interval reaches the wire.
    EXPECT_EQ(SetIntervalAndMaskRequest(0x105, 12).substr(6, 2), bytes({5, 12})) << "low 8 bits";
    const std::string set = SetPrefixAndSerialRequest("_", "007");
    // 13 bytes are 4 of header, 2 of length, 1 prefix character, 3 serial characters, 1 checksum
    // and CR LF.
    EXPECT_EQ(set.size(), 13u);
    EXPECT_EQ(set.substr(0, 10), std::string("$$FK\x04\x00_007", 10));
    // An empty prefix and serial still fill all four data bytes, with zeros.
    EXPECT_EQ(SetPrefixAndSerialRequest("", "").substr(6, 4), std::string(4, '\0'));
}

TEST(StaticParametersInput, TheBoxesAdmitSmallNumbersAndResetAnythingElse)
{
    // The messages for an interval over 60, a non-digit character and a mask over 89.
    const std::string tooLong = "采集间隔不能大于60秒！";
    const std::string notDigit = "不能输入非数字字符！";
    const std::string tooSteep = "截止角不能大于89度！";
    const struct {
        std::string text;
        bool interval;
        std::optional<std::string> message;
    } cases[] = {
        {"", true, std::nullopt},       {"0", true, std::nullopt},      {"60", true, std::nullopt},
        {"61", true, tooLong},          {"100", true, tooLong},         {"1a", true, notDigit},
        {"-1", true, notDigit},         {" 5", true, notDigit},         {"\xB0\xA1", true, notDigit},
        {"89", false, std::nullopt},    {"90", false, tooSteep},        {"x", false, notDigit},
        {"123", false, tooSteep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case goes to the interval check or the mask check. An empty text and the boundary
        // values 60 and 89 pass.
        const auto refusal = c.interval ? CheckInterval(c.text) : CheckElevationMask(c.text);
        ASSERT_EQ(refusal.has_value(), c.message.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->message, *c.message);
            // A refusal puts the box back to 5 for the interval and 12 for the mask, whatever was
            // typed.
            EXPECT_EQ(refusal->resetText, c.interval ? "5" : "12");
        }
    }
}

TEST(StaticParametersInput, OnlyTheOfferedIntervalsAreSetAndTheSerialIsPaddedToThree)
{
    for (const char* offered : {"1", "5", "10", "15", "30"})
        EXPECT_TRUE(IsOfferedInterval(offered)) << offered;
    // "01" and "5 " are refused, so the offered values are matched as exact text, not as numbers.
    for (const char* other : {"", "0", "01", "20", "60", "5 "})
        EXPECT_FALSE(IsOfferedInterval(other)) << other;

    const std::pair<const char*, const char*> serials[] = {
        {"", "000"}, {"7", "007"}, {"12", "012"}, {"123", "123"}, {"1234", "123"}};
    for (const auto& [typed, sent] : serials)
        EXPECT_EQ(PaddedSerial(typed), sent) << typed;
}

TEST(StaticParametersReplies, ReadsValuesAcknowledgementsAndIgnoresOtherLengths)
{
    // Two data bytes give the interval (5) and the mask (15), in that order.
    const auto read = ReadIntervalAndMaskReply(bytes({'$', '$', 'F', 'J', 2, 0, 5, 15, 0, 13, 10}));
    ASSERT_TRUE(read && read->values);
    EXPECT_FALSE(read->acknowledgesSet);
    EXPECT_EQ(read->values->interval, 5);
    EXPECT_EQ(read->values->mask, 15);

    // A reply with no data acknowledges a set and carries no values.
    const auto acknowledged = ReadIntervalAndMaskReply(bytes({'$', '$', 'F', 'J', 0, 0}));
    ASSERT_TRUE(acknowledged);
    EXPECT_TRUE(acknowledged->acknowledgesSet);
    EXPECT_FALSE(acknowledged->values);

    // Rejected here: a declared length of 1, a declared length of 2 with only one byte present, a
    // header cut short, and a reply of the other type.
    for (const std::string& ignored : {bytes({'$', '$', 'F', 'J', 1, 0, 5}), bytes({'$', '$', 'F', 'J', 2, 0, 5}),
                                       bytes({'$', '$', 'F', 'J', 2}), bytes({'$', '$', 'F', 'K', 0, 0})})
        EXPECT_FALSE(ReadIntervalAndMaskReply(ignored)) << "a short or foreign reply reads nothing";

    // Four data bytes split into a one-character prefix and a three-character serial.
    const auto prefix = ReadPrefixAndSerialReply(std::string("$$FK\x04\x00P012\x00\r\n", 13));
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->prefix, "P");
    EXPECT_EQ(prefix->serial, "012");
    // A declared length of 3, or fewer data bytes than declared, reads nothing.
    EXPECT_FALSE(ReadPrefixAndSerialReply(std::string("$$FK\x03\x00P01", 9)));
    EXPECT_FALSE(ReadPrefixAndSerialReply(std::string("$$FK\x04\x00P0", 8)));
}

}  // namespace
