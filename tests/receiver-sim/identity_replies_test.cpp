/*
 * Checks the byte layout of the simulated receiver's identity replies and of its GGA sentence.
 * Each dollar frame is a four-byte head, a little-endian length word at offsets 4 and 5, that many
 * data bytes, a checksum byte and CR LF. The tests read single fields at fixed offsets and compare
 * them with the Identity the frame was built from.
 */
#include "tools/receiver-sim/Identity.h"
#include "tools/receiver-sim/WireFrames.h"

#include <gtest/gtest.h>

namespace {

using namespace receiver_sim;

unsigned at(const std::string& frame, std::size_t offset)
{
    // Past the end gives 0x100, which no byte equals, so a short frame fails the comparison
    // instead of reading out of range.
    return offset < frame.size() ? static_cast<unsigned char>(frame[offset]) : 0x100;
}

unsigned lengthWord(const std::string& frame)
{
    return at(frame, 4) | at(frame, 5) << 8;
}

void expectWellFormed(const std::string& frame, const std::string& head)
{
    EXPECT_EQ(frame.substr(0, 4), head);
    // 4 head bytes, 2 length bytes, 1 checksum byte and 2 bytes of CR LF: a length of 40 gives 49
    // bytes.
    EXPECT_EQ(frame.size(), lengthWord(frame) + 9u);
    EXPECT_TRUE(dollarFrameChecksumOk(frame));
    EXPECT_EQ(frame.substr(frame.size() - 2), "\r\n");
}

TEST(IdentityReplies, InstrumentInformationCarriesTheIdentityAtItsFrameOffsets)
{
    const struct {
        const char* what;
        Identity identity;
        std::string machineField;  // frame offsets 6-13
    } cases[] = {
        {"7 characters behind a 0 byte", {.machineNumber = "1234567"}, std::string(1, '\0') + "1234567"},
        {"8 characters", {.machineNumber = "ABCD5678"}, "ABCD5678"},
        {"E suffix, S suffix, other versions",
         {.machineNumber = "7654321", .hostFirmware = 10, .moduleFirmware = 9, .hardware = 100, .boardType = 51,
          .suffixFlag = 0, .extraSuffix = true},
         std::string(1, '\0') + "7654321"},
    };
    // A seven-character machine number sits right-aligned behind one 0 byte in the eight-byte
    // field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string frame = instrumentInfoReply(c.identity);
        expectWellFormed(frame, "$$VC");
        EXPECT_EQ(lengthWord(frame), 40u);
        EXPECT_EQ(frame.substr(6, 8), c.machineField);
        EXPECT_EQ(at(frame, 19), c.identity.hostFirmware);
        EXPECT_EQ(at(frame, 20), c.identity.boardType);
        EXPECT_EQ(at(frame, 21), c.identity.suffixFlag);
        EXPECT_EQ(at(frame, 27), c.identity.extraSuffix ? 1u : 0u);
        EXPECT_EQ(at(frame, 43), c.identity.moduleFirmware);
        EXPECT_EQ(at(frame, 44), c.identity.hardware);
    }
}

TEST(IdentityReplies, ShortInstrumentInformationEndsBeforeTheModuleVersions)
{
    const std::string frame = instrumentInfoReply({.instrumentDataLength = 38});
    expectWellFormed(frame, "$$VC");
    EXPECT_EQ(lengthWord(frame), 38u);
    EXPECT_EQ(frame.size(), 47u);  // offset 44 is the checksum, not a version
    // Fields before the cut keep their defaults, so offset 19 holds 13, the default Identity's
    // host firmware.
    EXPECT_EQ(at(frame, 19), 13u);
}

TEST(IdentityReplies, ProductInformationCarriesSevenCharactersAndTheModuleType)
{
    const struct {
        Identity identity;
        std::string sevenCharacters;
    } cases[] = {
        {{.machineNumber = "1234567", .moduleType = 6}, "1234567"},
        {{.machineNumber = "ABCD5678", .hostFirmware = 10, .moduleType = 1, .suffixFlag = 7, .extraSuffix = true},
         "BCD5678"},
    };
    // The seven characters are the last seven of the machine number, so ABCD5678 gives BCD5678 and
    // a seven-character number is kept whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity.machineNumber);
        const std::string frame = productInfoReply(c.identity);
        expectWellFormed(frame, "$$SH");
        EXPECT_GE(frame.size(), 24u) << "the tool reads 20 bytes after the head";
        EXPECT_EQ(frame.substr(6, 7), c.sevenCharacters);
        EXPECT_EQ(at(frame, 13), c.identity.hostFirmware);
        EXPECT_EQ(at(frame, 15), c.identity.suffixFlag);
        EXPECT_EQ(at(frame, 19), c.identity.moduleType);
        EXPECT_EQ(at(frame, 21), c.identity.extraSuffix ? 1u : 0u);
    }
}

TEST(IdentityReplies, EarlierInstrumentInformationCarriesSevenCharactersAndTheModuleVersionsWhenLongEnough)
{
    const Identity identity{.machineNumber = "ABCD5678", .hostFirmware = 9, .moduleFirmware = 21, .hardware = 10,
                            .boardType = 60};
    const std::string frame = earlierInstrumentInfoReply(identity);
    expectWellFormed(frame, "$$SI");
    // 35 bytes after the head means a 39-byte frame carrying 30 data bytes, at offsets 6 to 35.
    EXPECT_EQ(frame.size() - 4, 35u) << "the whole reply the tool waits for";
    EXPECT_EQ(frame.substr(6, 7), "BCD5678");
    EXPECT_EQ(at(frame, 13), 9u);
    EXPECT_EQ(at(frame, 14), 60u);
    EXPECT_EQ(at(frame, 30), 21u);
    EXPECT_EQ(at(frame, 31), 10u);

    Identity shortReply = identity;
    shortReply.earlierInstrumentDataLength = 17;
    const std::string cut = earlierInstrumentInfoReply(shortReply);
    expectWellFormed(cut, "$$SI");
    EXPECT_EQ(cut.size() - 4, 22u);
    // A length of 17 puts the checksum at offset 23, so bytes 0 to 22 must match the full reply
    // once its length byte is set to 17 (0x11).
    EXPECT_EQ(cut.substr(0, 23), frame.substr(0, 23).replace(4, 1, 1, '\x11')) << "the same fields up to its data's end";
}

TEST(WireFrames, GgaSentenceHasTheTimeItsNumberAndAValidChecksum)
{
    // 47109 seconds is 13:05:09, and 10042 modulo 10000 is 42, written as 0042 in front of the
    // star.
    const std::string line = ggaSentence(3600 * 13 + 60 * 5 + 9, 10042);  // 13:05:09 UTC
    ASSERT_EQ(line.substr(0, 17), "$GPGGA,130509.00,");
    EXPECT_EQ(line.substr(line.rfind(',') + 1, 5), "0042*") << "the number, modulo 10,000, in the station field";
    ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
    const std::size_t star = line.find('*');
    ASSERT_NE(star, std::string::npos);
    // The checksum is the XOR of every character between the dollar sign and the star, written as
    // two hex digits.
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    EXPECT_EQ(std::stoul(line.substr(star + 1, 2), nullptr, 16), sum);
}

}  // namespace
