/*
 * Tests the application's language settings. The language type, charset and font are taken from
 * the process locale, which a scoped locale environment sets before each TAppLang is built.
 * Setting the charset or the language by hand turns detection off, and the derived values return
 * only when detection is set back to 0. Further checks cover the numbering of GBK code pairs and
 * the GBK to Big5 conversion used only for traditional Chinese.
 */
#include "base/text/TAppLang.h"

#include "platform/text/TextCodec.h"
#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TKestrumFuncs::TAppLang;
using TKestrumFuncs::TKestrumString;

std::string text(const TKestrumString& s)
{
    return AnsiString(s);
}

struct DerivedCase {
    const char* lang;
    std::uint16_t langId;
    int langType;
    int charset;
    const char* fontName;
    int fontSize;
};

TEST(AppLang, DerivesLanguageCharsetAndFontFromTheSystemLanguage)
{
    // Type 2 pairs with charset 134 and SongTi at size 9, type 3 with 136 and XiMyTi at size 9,
    // and type 1 with 0 and MS Sans Serif at size 8. The "C" locale gives LangId 0. Values derived
    // this way leave DetectType other than 1 and Big5 conversion on.
    const DerivedCase cases[] = {
        {"zh_CN.UTF-8", 0x0804, 2, 134, TAppLang::Str_SongTi, 9},
        {"zh_SG.UTF-8", 0x1004, 2, 134, TAppLang::Str_SongTi, 9},
        {"zh_TW.UTF-8", 0x0404, 3, 136, TAppLang::Str_XiMyTi, 9},
        {"zh_HK.UTF-8", 0x0C04, 3, 136, TAppLang::Str_XiMyTi, 9},
        {"en_US.UTF-8", 0x0409, 1, 0, "MS Sans Serif", 8},
        {"C", 0, 1, 0, "MS Sans Serif", 8},
    };
    for (const DerivedCase& c : cases) {
        const ScopedLocaleEnvironment environment(c.lang);
        const TAppLang lang;
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(lang.LangId, c.langId);
        EXPECT_EQ(lang.LangType, c.langType);
        EXPECT_EQ(lang.Charset, c.charset);
        EXPECT_EQ(text(lang.FontName), c.fontName);
        EXPECT_EQ(lang.FontSize, c.fontSize);
        EXPECT_NE(lang.DetectType, 1);
        EXPECT_TRUE(lang.CvtBig5);
    }
}

TEST(AppLang, CharsetSetByHandChangesTheLanguageButNotTheFont)
{
    const ScopedLocaleEnvironment environment("zh_CN.UTF-8");
    TAppLang lang;
    // Charset 136 sets LangType 3 and DetectType 1 but keeps the SongTi font. Charset 0 then gives
    // type 1 while the size stays 9.
    lang.fSetCharset(136);
    EXPECT_EQ(lang.LangType, 3);
    EXPECT_EQ(lang.DetectType, 1);
    EXPECT_EQ(text(lang.FontName), TAppLang::Str_SongTi);
    lang.fSetCharset(0);
    EXPECT_EQ(lang.LangType, 1);
    EXPECT_EQ(lang.FontSize, 9);
}

TEST(AppLang, HandSetLanguageHoldsUntilDetectionIsTurnedBackOn)
{
    const ScopedLocaleEnvironment environment("zh_TW.UTF-8");
    TAppLang lang;
    lang.fSetLangType(2);
    EXPECT_EQ(lang.Charset, 134);
    EXPECT_EQ(text(lang.FontName), TAppLang::Str_SongTi);
    // DetectType 1 keeps the hand-set type 2. Setting 0 derives type 3 again from zh_TW, with
    // charset 136 and XiMyTi.
    lang.fSetDetectType(1);
    EXPECT_EQ(lang.LangType, 2);
    lang.fSetDetectType(0);
    EXPECT_EQ(lang.LangType, 3);
    EXPECT_EQ(lang.Charset, 136);
    EXPECT_EQ(text(lang.FontName), TAppLang::Str_XiMyTi);
}

TEST(AppLang, UnknownLanguageTypesBehaveAsOther)
{
    TAppLang lang;
    // Type 7 is unknown and acts as type 1: the "ascii" driver and minimum size 8. After the last
    // set, the font fields are those of type 1.
    const std::pair<int, const char*> drivers[] = {{1, "ascii"}, {2, "china"}, {3, "taiwan"}, {7, "ascii"}};
    for (const auto& [type, driver] : drivers) {
        lang.fSetLangType(TKestrumFuncs::TLangType(type));
        EXPECT_EQ(text(lang.fGetPdxLangDrv()), driver) << type;
        EXPECT_EQ(lang._fGetMinFontSize(), type == 2 || type == 3 ? 9 : 8) << type;
    }
    EXPECT_EQ(lang.Charset, 0);
    EXPECT_EQ(text(lang.FontName), "MS Sans Serif");
    EXPECT_EQ(lang.FontSize, 8);
}

TEST(AppLang, GbkNumberCoversLeadAndTrailRangesOnly)
{
    // The index is (lead − 0x81) × 191 + (trail − 0x40). For example 0x82,0x40 gives 191, and
    // 0xFE,0xFE gives 125 × 191 + 190 = 24065. Trail 0x7F is counted (63). A lead or trail out of
    // range gives 0, the same as the first pair.
    const std::tuple<int, int, int> cases[] = {
        {0x81, 0x40, 0},     {0x81, 0xFE, 190},  {0x82, 0x40, 191},  {0xFE, 0xFE, 24065},
        {0xFE, 0x40, 23875}, {0x81, 0x7F, 63},   {0x80, 0x40, 0},    {0xFF, 0x40, 0},
        {0x81, 0x3F, 0},     {0x82, 0x3F, 0},    {0x81, 0xFF, 0},    {0x00, 0x00, 0},
    };
    for (const auto& [lead, trail, index] : cases)
        EXPECT_EQ(TAppLang::_fGBK_No(std::uint8_t(lead), std::uint8_t(trail)), index)
            << std::hex << lead << " " << trail;
}

TEST(AppLang, FromGbkTurnsGbkIntoBig5ForTraditionalChinese)
{
    TAppLang lang;
    lang.fSetLangType(3);
    const std::pair<std::string, std::string> cases[] = {
        {"\xD6\xD0\xB9\xFA", "\xA4\xA4\xB0\xEA"},
        {platform::gbk("記憶體不夠"), platform::utf8ToCodePage("記憶體不夠", platform::CodePageBig5)},
        {"OK" + platform::gbk("中"), "OK\xA4\xA4"},
        {"", ""},
        // single bytes and a lead byte without its trail pass through
        {"\x80\xFF" "a", "\x80\xFF" "a"},
        {"a\xD6", "a\xD6"},
        {"\xD6\x30", "\xD6\x30"},
    };
    for (const auto& [gbk, big5] : cases) {
        // Big5 pairs replace GBK pairs one for one, so BufSize is the input length plus its NUL.
        const TKestrumString result = lang.FromGBK(gbk.c_str());
        EXPECT_EQ(text(result), big5);
        EXPECT_EQ(result.BufSize, int(gbk.size()) + 1);
    }
}

TEST(AppLang, FromGbkLeavesTheTextForOtherLanguagesOrWithoutConversion)
{
    const std::string gbk = platform::gbk("串口未打开!");
    TAppLang lang;
    // Conversion happens only with type 3 and CvtBig5 on. TextCodePage follows the same rule,
    // giving Big5 only then and GBK otherwise.
    lang.fSetLangType(2);
    EXPECT_EQ(text(lang.FromGBK(gbk.c_str())), gbk);
    EXPECT_EQ(lang.TextCodePage(), platform::CodePageGbk);
    lang.fSetLangType(1);
    EXPECT_EQ(text(lang.FromGBK(gbk.c_str())), gbk);
    EXPECT_EQ(lang.TextCodePage(), platform::CodePageGbk);
    lang.fSetLangType(3);
    EXPECT_EQ(lang.TextCodePage(), platform::CodePageBig5);
    lang.fSetCvtBig5(false);
    EXPECT_EQ(text(lang.FromGBK(gbk.c_str())), gbk);
    EXPECT_EQ(lang.TextCodePage(), platform::CodePageGbk);
}

}  // namespace
