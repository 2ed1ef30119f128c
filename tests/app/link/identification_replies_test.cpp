/*
 * Tests the parsers and text helpers for receiver identification replies: version and suffix
 * texts, GPRS module names and band lists, and reading instrument and product info at fixed
 * offsets. Instrument info is read from the data of a frame built by ReceiverFrames, product info
 * from raw reply bytes, and a random sweep checks that both stay within any input.
 */
#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"

#include <gtest/gtest.h>

#include <random>

using namespace IdentificationReplies;

namespace {

TEST(VersionText, PutsThePointAfterTheFirstDigit)
{
    // The decimal digits get a point after the first one, so a one-digit version ends in a bare
    // point: 9 gives "9.".
    const std::pair<int, const char*> cases[] = {{13, "1.3"}, {10, "1.0"}, {100, "1.00"}, {255, "2.55"},
                                                 {9, "9."}, {0, "0."}};
    for (const auto& [version, text] : cases)
        EXPECT_EQ(VersionText(static_cast<std::uint8_t>(version)), text) << version;
}

TEST(FirmwareSuffix, NamesTheBuildByItsFlagAndAddsS)
{
    // Flag 1 gives C and flag 0 gives E behind six spaces, and other flags give nothing; the extra
    // flag appends S even when there is no letter.
    EXPECT_EQ(FirmwareSuffix(1, false), "      C");
    EXPECT_EQ(FirmwareSuffix(0, false), "      E");
    EXPECT_EQ(FirmwareSuffix(2, false), "");
    EXPECT_EQ(FirmwareSuffix(1, true), "      CS");
    EXPECT_EQ(FirmwareSuffix(7, true), "S");
}

TEST(GprsModuleOf, NamesEachTypeAndReplacesTheBandsOnlyForItsOwnLists)
{
    const struct {
        int type;
        const char* label;
        std::size_t bands;
        int selected;
    } cases[] = {
        {1, "GPRS模块:GR64", 0, -1},  {2, "GPRS模块:Q64", 0, -1},    {3, "GPRS模块:UC864", 4, -1},
        {4, "GPRS模块:GC864", 4, -1}, {5, "GPRS模块:DTL800C", 0, -1}, {6, "GPRS模块:SL6087", 8, 0},
        {0, "GPRS模块:?", 0, -1},     {7, "GPRS模块:?", 0, -1},       {0xFF, "GPRS模块:?", 0, -1},
    };
    // Only types 3 and 4, with four bands, and type 6, with eight bands and the first one
    // selected, replace the band list; unknown types show "?".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const GprsModule module = GprsModuleOf(static_cast<std::uint8_t>(c.type), false);
        EXPECT_EQ(module.label, c.label);
        EXPECT_EQ(module.replacesBands, c.bands != 0);
        EXPECT_EQ(module.bands.size(), c.bands);
        EXPECT_EQ(module.selectedBand, c.selected);
    }
    EXPECT_EQ(GprsModuleOf(3, false).bands.front(), "GSM 900MHz + DCS 1800MHz");
    EXPECT_EQ(GprsModuleOf(6, false).bands.back(), "quad-band mode 850/900E/1800/1900 MHz");
}

TEST(GprsModuleOf, TheEarlierReleaseKnowsFiveTypesAndKeepsTheBandList)
{
    // With the earlier flag set, type 4 keeps its name but not its band list, and type 6 is
    // unknown.
    EXPECT_EQ(GprsModuleOf(4, true).label, "GPRS模块:GC864");
    EXPECT_FALSE(GprsModuleOf(4, true).replacesBands);
    EXPECT_EQ(GprsModuleOf(6, true).label, "GPRS模块:?");
}

std::string instrumentData(std::size_t length)
{
    std::string data(length, '\0');
    // Two literals keep the zero escape from taking the 7 as an octal digit; the zero first byte
    // marks a seven-character number in bytes 1 to 7.
    data.replace(0, 8, std::string("\0" "7654321", 8));
    return data;
}

TEST(ReadInstrumentInfo, TakesSevenCharactersBehindAZeroElseEight)
{
    std::string data = instrumentData(40);
    data[13] = 21;  // host firmware
    data[14] = 60;  // board type
    data[15] = 0;   // suffix E
    data[21] = 1;   // S
    data[37] = 32;  // module firmware
    data[38] = 11;  // hardware
    InstrumentInfo seven = ReadInstrumentInfo(ReceiverFrames::BuildFrame("VC", data));
    EXPECT_EQ(seven.machineNumber, "7654321");
    EXPECT_FALSE(seven.eightCharacters);
    EXPECT_EQ(seven.hostFirmware, 21);
    EXPECT_EQ(seven.boardType, 60);
    EXPECT_EQ(seven.suffixFlag, 0);
    EXPECT_TRUE(seven.extraSuffix);
    EXPECT_TRUE(seven.hasModuleVersions);
    EXPECT_EQ(seven.moduleFirmware, 32);
    EXPECT_EQ(seven.hardware, 11);

    // A nonzero first byte makes all eight bytes the number.
    data.replace(0, 8, "ABCD5678");
    InstrumentInfo eight = ReadInstrumentInfo(ReceiverFrames::BuildFrame("VC", data));
    EXPECT_EQ(eight.machineNumber, "ABCD5678");
    EXPECT_TRUE(eight.eightCharacters);
}

TEST(ReadInstrumentInfo, ModuleVersionsNeedALengthAbove38AndAModuleVersion)
{
    // Data of 38 bytes ends at the module firmware, so the versions need a 39th byte, the
    // hardware, and a nonzero firmware at byte 37.
    for (std::size_t length : {38u, 39u}) {
        std::string data = instrumentData(length);
        if (length > 38)
            data[37] = 5;
        EXPECT_EQ(ReadInstrumentInfo(ReceiverFrames::BuildFrame("VC", data)).hasModuleVersions, length > 38);
    }
    EXPECT_FALSE(ReadInstrumentInfo(ReceiverFrames::BuildFrame("VC", instrumentData(40))).hasModuleVersions)
        << "module firmware 0";
}

TEST(ReadInstrumentInfo, FieldsBeyondAShortFramesDataAreAbsent)
{
    // One data byte, then bytes that belong to whatever came next.
    std::string frame = ReceiverFrames::BuildFrame("VC", "A") + std::string(60, '\x07');
    const InstrumentInfo info = ReadInstrumentInfo(frame);
    EXPECT_EQ(info.machineNumber, "A");
    // Fields past the single data byte read as absent rather than from the trailing 0x07 bytes.
    EXPECT_EQ(info.hostFirmware, std::nullopt);
    EXPECT_EQ(info.boardType, std::nullopt);
    EXPECT_EQ(info.suffixFlag, std::nullopt);
    EXPECT_FALSE(info.hasModuleVersions);
    EXPECT_EQ(FirmwareSuffix(info.suffixFlag, info.extraSuffix), "") << "no suffix, not \"E\"";
}

TEST(ReadProductInfo, ReadsItsFieldsAndEndsTheNumberAtAZeroOr0xFF)
{
    // Separate literals keep \xFF from absorbing the digits after it; the number starts at byte 6
    // and stops at 0xFF, and the other fields sit at 13, 15, 19 and 21 of the whole reply.
    std::string reply = std::string("$$SH\x12\x00", 6) + "12\xFF" "4567" + std::string(14, '\0');
    reply[13] = 13;
    reply[15] = 1;
    reply[19] = 6;
    reply[21] = 1;
    const ProductInfo info = ReadProductInfo(reply);
    EXPECT_EQ(info.machineNumber, "12");
    EXPECT_EQ(info.hostFirmware, 13);
    EXPECT_EQ(info.suffixFlag, 1);
    EXPECT_EQ(info.moduleType, 6);
    EXPECT_TRUE(info.extraSuffix);
}

TEST(IdentificationReplies, AnyBytesOfAnyLengthAreReadWithinThem)
{
    std::mt19937 random(3);
    // Random bytes of every size from 0 to 310; the machine number stays within 8 and 7 characters
    // whatever the bytes are.
    for (std::size_t size = 0; size <= 310; ++size) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xFF);
        EXPECT_LE(ReadInstrumentInfo(bytes).machineNumber.size(), 8u);
        EXPECT_LE(ReadProductInfo(bytes).machineNumber.size(), 7u);
    }
}

}  // namespace
