/*
 * Checks how TStringLocale derives its fields from an LCID and how its default constructor follows
 * the process locale set by ScopedLocaleEnvironment. It also checks how IsLeadByte and ByteType
 * classify the bytes of double-byte text, and that a copy keeps the per-object sort settings while
 * InitLCID derives everything again and resets them.
 */
#include "base/text/TStringLocale.h"

#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

using TKestrumFuncs::TStringLocale;

// One row of expectations; firstLeadLow and firstLeadHigh are the first lead-byte range in
// CPInfo.LeadByte, and both are zero for single-byte code pages.
struct LocaleCase {
    std::uint32_t lcid;
    std::uint16_t primary;
    std::uint16_t sub;
    std::uint32_t codePage;
    bool farEast;
    bool middleEast;
    std::uint8_t firstLeadLow;
    std::uint8_t firstLeadHigh;
};

TEST(StringLocale, DerivesEverythingFromTheLcid)
{
    // The expected ids fit primary = the low ten bits and sub = the bits above them: 0x0804 is
    // 2052, 2052 & 0x3FF = 4 and 2052 >> 10 = 2.
    const LocaleCase cases[] = {
        {0x0409, 9, 1, 1252, false, false, 0, 0},
        {0x0804, 4, 2, 936, true, false, 0x81, 0xFE},
        {0x0404, 4, 1, 950, true, false, 0x81, 0xFE},
        {0x0411, 0x11, 1, 932, true, false, 0x81, 0x9F},
        {0x0412, 0x12, 1, 949, true, false, 0x81, 0xFE},
        {0x040D, 0x0D, 1, 1255, false, true, 0, 0},
        {0x0401, 1, 1, 1256, false, true, 0, 0},
        {0x041E, 0x1E, 1, 874, false, false, 0, 0},
        {0x0419, 0x19, 1, 1251, false, false, 0, 0},
    };
    for (const LocaleCase& c : cases) {
        const TStringLocale locale(c.lcid);
        SCOPED_TRACE(testing::Message() << std::hex << c.lcid);
        EXPECT_EQ(locale.Lcid, c.lcid);
        EXPECT_EQ(locale.PrimaryLangId, c.primary);
        EXPECT_EQ(locale.SubLangId, c.sub);
        EXPECT_EQ(locale.CodePage, c.codePage);
        EXPECT_EQ(locale.FarEast, c.farEast);
        EXPECT_EQ(locale.MiddleEast, c.middleEast);
        EXPECT_EQ(locale.CPInfo.LeadByte[0], c.firstLeadLow);
        EXPECT_EQ(locale.CPInfo.LeadByte[1], c.firstLeadHigh);
        EXPECT_EQ(locale.SortType, 0);
        EXPECT_FALSE(locale.IgnoreCase);
    }
}

TEST(StringLocale, DefaultIsTheThreadLocaleAndUsEnglishWithoutOne)
{
    {
        // With no locale in the environment the default falls back to 1033, which is 0x0409.
        const ScopedLocaleEnvironment environment(nullptr);
        const TStringLocale locale;
        EXPECT_EQ(locale.Lcid, 1033u);
        EXPECT_EQ(locale.PrimaryLangId, 9);
        EXPECT_EQ(locale.SubLangId, 1);
        EXPECT_FALSE(locale.FarEast);
        EXPECT_FALSE(locale.MiddleEast);
    }
    {
        const ScopedLocaleEnvironment environment("zh_CN.GBK");
        EXPECT_EQ(TStringLocale().Lcid, 0x0804u);
    }
}

TEST(StringLocale, UnreadableCodePageIsZeroAndConversionsUseTheSystemOne)
{
    const ScopedLocaleEnvironment environment("zh_TW.UTF-8");
    // 0x00FF yields no code page, yet 0xA4 still counts as a lead byte, so IsLeadByte falls back
    // to the code page of the environment's locale.
    const TStringLocale unknown(0x00FF);
    EXPECT_EQ(unknown.CodePage, 0u);
    EXPECT_TRUE(unknown.IsLeadByte(0xA4));
}

TEST(StringLocale, EmptyCodePageRecordHasNoLeadBytes)
{
    TStringLocale locale(0x0804);
    // Zeroing CPInfo leaves no lead-byte range, so no byte value may classify as a lead byte.
    locale.CPInfo = {};
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_FALSE(locale.IsLeadByte(static_cast<unsigned char>(byte))) << byte;
}

TEST(StringLocale, ByteTypeWalksDoubleByteTextFromTheStart)
{
    // In the results 0 marks a single byte, 1 a lead byte and 2 a trail byte; the terminator, an
    // index past the end and a negative index all give 0.
    const TStringLocale gbk(0x0804);
    const char* text = "a\xD6\xD0";
    const std::pair<int, char> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {-1, 0}};
    for (const auto& [index, kind] : cases)
        EXPECT_EQ(gbk.ByteType(text, index), kind) << index;

    // a byte behind a lead byte is a trail byte whatever its value
    const char* leads = "\xD6\xD6\xD6";
    // Index 1 pairs with the lead at 0, so index 2 starts a new pair and is a lead again; a null
    // text gives 0, as does a locale without lead bytes.
    EXPECT_EQ(gbk.ByteType(leads, 1), 2);
    EXPECT_EQ(gbk.ByteType(leads, 2), 1);
    EXPECT_EQ(gbk.ByteType(nullptr, 0), 0);
    EXPECT_EQ(TStringLocale(0x0409).ByteType(text, 1), 0);
}

TEST(StringLocale, CopyKeepsSortTypeAndIgnoreCaseWhileInitResetsThem)
{
    TStringLocale source(0x0804);
    source.SortType = 5;
    source.IgnoreCase = true;
    const TStringLocale copy(source);
    EXPECT_EQ(copy.Lcid, 0x0804u);
    EXPECT_EQ(copy.CodePage, 936u);
    EXPECT_EQ(copy.SortType, 5);
    EXPECT_TRUE(copy.IgnoreCase);

    TStringLocale assigned(0x0409);
    assigned = source;
    EXPECT_EQ(assigned.CodePage, 936u);
    EXPECT_EQ(assigned.SortType, 5);

    // InitLCID derives the code page again for the new LCID and puts SortType and IgnoreCase back
    // to 0 and false.
    source.InitLCID(0x0404);
    EXPECT_EQ(source.CodePage, 950u);
    EXPECT_EQ(source.SortType, 0);
    EXPECT_FALSE(source.IgnoreCase);
}

}  // namespace
