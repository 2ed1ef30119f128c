#include "base/text/Gb2Big5Table.h"

#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>

namespace {

using TKestrumFuncs::Gb2Big5Table;

const std::string FullWidthQuestionMark = "\xA1\x48";

// The Big5 bytes an entry stands for: lead = low byte ^ 0x80, trail = high byte.
std::string big5Of(unsigned char lead, unsigned char trail)
{
    const std::uint16_t entry = Gb2Big5Table[(lead - 0x81) * 191 + (trail - 0x40)];
    return {char((entry & 0xFF) ^ 0x80), char(entry >> 8)};
}

// Looks up every byte pair of a text made of GBK double-byte codes only.
std::string big5OfDoubleByteText(const std::string& gbk)
{
    std::string big5;
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2)
        big5 += big5Of(static_cast<unsigned char>(gbk[i]), static_cast<unsigned char>(gbk[i + 1]));
    return big5;
}

TEST(Gb2Big5Table, TurnsTheGbkBytesOfZhongguoIntoTheBig5BytesOfItsTraditionalForm)
{
    EXPECT_EQ(big5OfDoubleByteText("\xD6\xD0\xB9\xFA"), "\xA4\xA4\xB0\xEA");
}

TEST(Gb2Big5Table, GivesEachCharacterItsTraditionalBig5Form)
{
    struct Case {
        const char* gbkText;
        const char* big5Text;
    };
    const Case cases[] = {
        {"記憶體不夠", "記憶體不夠"},  // traditional characters GBK holds keep their own code
        {"国体忆机", "國體憶機"},      // simplified characters take their traditional form
        {"后了面台", "后了面台"},      // characters standard in traditional text stay as they are
        {"，：！（１Ａ　", "，：！（１Ａ　"},  // full-width punctuation, digits, letters
    };
    for (const Case& c : cases) {
        const std::string gbk = platform::gbk(c.gbkText);
        ASSERT_EQ(gbk.size() * 3, std::string(c.gbkText).size() * 2) << c.gbkText;
        EXPECT_EQ(big5OfDoubleByteText(gbk), platform::utf8ToCodePage(c.big5Text, platform::CodePageBig5))
            << c.gbkText;
    }
}

TEST(Gb2Big5Table, GivesTheFullWidthQuestionMarkWhereBig5HasNoCharacter)
{
    struct Case {
        unsigned char lead;
        unsigned char trail;
        const char* what;
    };
    const Case cases[] = {
        {0x81, 0x40, "ideograph outside Big5"},
        {0xA4, 0xA1, "kana"},
        {0xA7, 0xA1, "Cyrillic"},
        {0xAA, 0xA1, "user-defined area"},
        {0xA2, 0xA0, "user-defined area"},
        {0x81, 0x7F, "trail 0x7F of the first lead"},
        {0xB0, 0x7F, "trail 0x7F"},
        {0xFE, 0x7F, "trail 0x7F of the last lead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(big5Of(c.lead, c.trail), FullWidthQuestionMark) << c.what;
}

// The one character that Big5 bytes stand for; -1 unless they decode to
// exactly one assigned, non-private character.
UChar32 big5Character(const std::string& big5)
{
    const std::string utf8 = platform::codePageToUtf8(big5, platform::CodePageBig5);
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    UChar32 c = -1;
    U8_NEXT(utf8.data(), i, length, c);
    const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
    if (i != length || c == 0xFFFD || c == 0x1A || privateUse)
        return -1;
    return c;
}

TEST(Gb2Big5Table, HoldsOnlyBig5CodesThatDecodeToACharacter)
{
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string big5 = big5Of(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            ASSERT_GE(big5Character(big5), 0) << std::hex << "GBK " << lead << ' ' << trail;
        }
    }
}

}  // namespace
