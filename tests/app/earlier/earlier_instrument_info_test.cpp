/*
 * Tests reading an earlier instrument's identification reply and turning its board type and module
 * versions into captions. A helper builds one reply with known values at fixed offsets and cuts it
 * to a chosen length, so each test can check which fields a short reply still yields.
 */
#include "app/earlier/EarlierInstrumentInfo.h"

#include <gtest/gtest.h>

using namespace IdentificationReplies;

namespace {

// An earlier instrument reply as collected, cut after `bytesAfterHead`
// bytes: machine number "SI00042", host firmware 21, board type 60, module
// firmware 21 and hardware 10, every other byte 0x55.
std::string collected(std::size_t bytesAfterHead)
{
    // Bytes 6 to 12 hold the machine number, 13 and 14 the host firmware and board type, and 30
    // and 31 the module firmware and hardware; bytes 4 and 5 and the rest stay 0x55.
    std::string reply = "$$SI" + std::string(40, '\x55');
    reply.replace(6, 7, "SI00042");
    reply[13] = 21;
    reply[14] = 60;
    reply[30] = 21;
    reply[31] = 10;
    return reply.substr(0, 4 + bytesAfterHead);
}

TEST(ReadEarlierInstrumentInfo, ReadsTheModuleVersionsOnlyFromAReplyThatReachedBoth)
{
    const struct {
        std::size_t bytesAfterHead;
        std::uint8_t moduleFirmware;
        std::uint8_t hardware;
    } cases[] = {{35, 21, 10}, {28, 21, 10}, {27, 0, 0}, {22, 0, 0}};
    // 35 keeps every byte; 28 keeps bytes up to 31, the hardware byte, so both versions read; 27
    // stops at 30, so both read as 0, while 22 still reaches the board type at 14.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytesAfterHead);
        const EarlierInstrumentInfo info = ReadEarlierInstrumentInfo(collected(c.bytesAfterHead));
        EXPECT_EQ(info.machineNumber, "SI00042");
        EXPECT_EQ(info.hostFirmware, 21);
        EXPECT_EQ(info.boardType, 60);
        EXPECT_EQ(info.moduleFirmware, c.moduleFirmware);
        EXPECT_EQ(info.hardware, c.hardware);
    }
}

TEST(ReadEarlierInstrumentInfo, AMachineNumberEndsAtItsFirstZeroOrFFByte)
{
    std::string reply = collected(35);
    // Bytes 6 to 8 are "SI0", so a stop at byte 9 leaves three characters, and a bare head yields
    // an empty number.
    reply[9] = '\0';
    EXPECT_EQ(ReadEarlierInstrumentInfo(reply).machineNumber, "SI0");
    reply[9] = '\xFF';
    EXPECT_EQ(ReadEarlierInstrumentInfo(reply).machineNumber, "SI0");
    EXPECT_EQ(ReadEarlierInstrumentInfo("$$SI").machineNumber, "");
}

TEST(EarlierModuleCaptions, ShowTheVersionsOnlyForBoardTypeSixty)
{
    // Board type 60 gives version texts, and a zero version leaves its caption empty after the
    // colon; types 59 and 0 show "?", and 61 and 255 give no captions.
    const struct {
        std::uint8_t boardType;
        std::uint8_t moduleFirmware;
        std::uint8_t hardware;
        std::optional<ModuleCaptions> captions;
    } cases[] = {
        {60, 21, 10, ModuleCaptions{"模块固件版本:2.1", "硬件版本:1.0"}},
        {60, 0, 10, ModuleCaptions{"模块固件版本:", "硬件版本:"}},
        {60, 21, 0, ModuleCaptions{"模块固件版本:2.1", "硬件版本:"}},
        {59, 21, 10, ModuleCaptions{"模块固件版本:?", "硬件版本:?"}},
        {0, 0, 0, ModuleCaptions{"模块固件版本:?", "硬件版本:?"}},
        {61, 21, 10, std::nullopt},
        {255, 21, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.boardType} << "/" << int{c.moduleFirmware} << "/" << int{c.hardware});
        EarlierInstrumentInfo info;
        info.boardType = c.boardType;
        info.moduleFirmware = c.moduleFirmware;
        info.hardware = c.hardware;
        const auto captions = EarlierModuleCaptions(info);
        ASSERT_EQ(captions.has_value(), c.captions.has_value());
        if (captions) {
            EXPECT_EQ(captions->moduleFirmware, c.captions->moduleFirmware);
            EXPECT_EQ(captions->hardware, c.captions->hardware);
        }
    }
}

}  // namespace
