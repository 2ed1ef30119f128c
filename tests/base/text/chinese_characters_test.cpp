/*
 * Checks the Chinese character lookups and the data tables behind them. Each character in the
 * unified ideograph block U+4E00..U+9FA5 yields a stroke count and pinyin and bopomofo readings,
 * with a comma between the two readings of a two-reading character; any other code unit yields 0
 * and empty text. A whole text is read unit by unit, with spaces between words but not beside
 * punctuation. The table tests check that pinyin and bopomofo rows point at each other, that row 0
 * is the empty reading, and that every character record points at valid rows.
 */
#include "base/text/ChineseCharacters.h"
#include "base/text/ChineseDataTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace TKestrumFuncs;

// Turns the wide result into a std::u16string so gtest can compare and print it.
std::u16string text(const TKestrumWideString& s)
{
    return WideString(s);
}

// One expected lookup: a character, its stroke count and its readings exactly as they come back.
struct Record {
    char16_t c;
    int strokes;
    const char16_t* pinyin;
    const char16_t* bopomofo;
};

TEST(ChineseCharacters, TellingRecordsComeOutExactly)
{
    // Covers one-reading characters, the two-reading 行 and 长 joined by a comma, unit characters
    // whose pinyin runs over two syllables, and 龥 at U+9FA5, the last unit of the block.
    const Record records[] = {
        {u'一', 1, u"yi", u"ㄧ"},
        {u'中', 4, u"zhong", u"ㄓㄨㄥ"},
        {u'国', 8, u"guo", u"ㄍㄨㄛ"},
        {u'文', 4, u"wen", u"ㄨㄣ"},
        {u'行', 6, u"hang,xing", u"ㄏㄤ,ㄒㄧㄥ"},
        {u'长', 4, u"chang,zhang", u"ㄔㄤ,ㄓㄤ"},
        {u'瓸', 10, u"baiwa", u"ㄅㄞㄨㄚ"},
        {u'兡', 13, u"baike", u"ㄅㄞㄎㄜ"},
        {u'龥', 26, u"yue", u"ㄩㄝ"},
    };
    for (const Record& r : records) {
        EXPECT_EQ(_kcs_get_strokecount(r.c), r.strokes) << int(r.c);
        EXPECT_EQ(text(_kcs_get_pinyin(r.c)), r.pinyin) << int(r.c);
        EXPECT_EQ(text(_kcs_get_bopomofo(r.c)), r.bopomofo) << int(r.c);
        // A single character's reading carries the shared default locale, not a locale of its own.
        EXPECT_EQ(_kcs_get_pinyin(r.c).Locale, &_SysLocale);
    }
}

TEST(ChineseCharacters, OnlyTheUnifiedBlockCountsAsChinese)
{
    // Both ends of the block count as Chinese.
    for (char16_t c : {char16_t(0x4E00), char16_t(0x9FA5)})
        EXPECT_TRUE(_kcs_is_charchinese(c));
    // One unit below and one above the block, U+3400, U+F900, a lone high surrogate and an ASCII
    // letter all fall outside it, so stroke count is 0 and both readings are empty.
    for (char16_t c : {char16_t(0x4DFF), char16_t(0x9FA6), char16_t(0x3400), char16_t(0xF900),
                       char16_t(0xD840), char16_t('A')}) {
        EXPECT_FALSE(_kcs_is_charchinese(c)) << int(c);
        EXPECT_EQ(_kcs_get_strokecount(c), 0);
        EXPECT_EQ(text(_kcs_get_pinyin(c)), u"");
        EXPECT_EQ(text(_kcs_get_bopomofo(c)), u"");
    }
}

struct Form {
    const char16_t* text;
    const char16_t* pinyin;
};

TEST(ChineseCharacters, ReadingFormSpacesReadingsFromWordsButNotFromPunctuation)
{
    // Lone surrogates on either side of 中 are kept and spaced like letters.
    const char16_t unpaired[] = {0xD800, u'中', 0xDC00, 0};
    // A space goes between two readings and between a reading and a letter or digit, but not
    // beside a comma, an ideographic full stop or brackets; a space already in the text is not
    // doubled, and 行 read in a text gives only its first reading, hang.
    const Form forms[] = {
        {u"中国", u"zhong guo"},
        {u"中文abc", u"zhong wen abc"},
        {u"a中", u"a zhong"},
        {u"中,国", u"zhong,guo"},
        {u"1 中", u"1 zhong"},
        {u"", u""},
        {u"行", u"hang"},
        {u"中。国", u"zhong。guo"},
        {u"(中)", u"(zhong)"},
        {unpaired, u"\xD800 zhong \xDC00"},
    };
    for (const Form& f : forms)
        EXPECT_EQ(text(_kcs_get_pinyin(TKestrumWideString(f.text))), f.pinyin);
    EXPECT_EQ(text(_kcs_get_bopomofo(TKestrumWideString(u"中国a"))), u"ㄓㄨㄥ ㄍㄨㄛ a");
    const std::u16string longText(100000, u'中');
    // 100000 copies of 中 need 6 units each: five for zhong and one for the following space, with
    // the last character's space slot holding the terminator instead, so BufSize is exactly
    // 600000.
    EXPECT_EQ(_kcs_get_pinyin(TKestrumWideString(longText.c_str())).BufSize, 100000 * 6);
}

TEST(ChineseDataTables, EveryRecordAndRowHoldsTogether)
{
    // Row 0 of both tables is the empty reading and cross-links to row 0, which a record with no
    // second reading points at.
    EXPECT_EQ(_kcs_pinyin_tab[0].CrossIndex, 0);
    EXPECT_EQ(std::u16string(_kcs_pinyin_tab[0].Text), u"");
    EXPECT_EQ(_kcs_bopomofo_tab[0].CrossIndex, 0);
    EXPECT_EQ(std::u16string(_kcs_bopomofo_tab[0].Text), u"");
    std::set<std::u16string> pinyin;
    // Every other pinyin row points at a bopomofo row that points back to it, so the two tables
    // pair row for row.
    for (int row = 1; row < SyllableRowCount; ++row) {
        const int cross = _kcs_pinyin_tab[row].CrossIndex;
        ASSERT_GT(cross, 0);
        ASSERT_LT(cross, SyllableRowCount);
        EXPECT_EQ(_kcs_bopomofo_tab[cross].CrossIndex, row);
        EXPECT_GT(_kcs_bopomofo_tab[row].CrossIndex, 0);
        const std::u16string syllable = _kcs_pinyin_tab[row].Text;
        // Pinyin texts are unique and in strictly ascending order.
        EXPECT_TRUE(pinyin.insert(syllable).second) << row;
        if (row > 1) {
            EXPECT_LT(std::u16string(_kcs_pinyin_tab[row - 1].Text), syllable);
        }
        // Bopomofo text uses only letters in U+3105..U+312B.
        for (char16_t letter : std::u16string(_kcs_bopomofo_tab[row].Text))
            EXPECT_TRUE(letter >= 0x3105 && letter <= 0x312B) << row;
    }
    for (int k = 0; k < ChineseCharacterCount; ++k) {
        // copied out of the packed record: its fields are not aligned
        const TKestrumCharInfo& info = _kcs_char_info[k];
        const int strokes = info.StrokeCount;
        const int pinyin[2] = {info.FirstPinyin, info.SecondPinyin};
        const int bopomofo[2] = {info.FirstBopomofo, info.SecondBopomofo};
        EXPECT_GE(strokes, 1) << k;
        EXPECT_LE(strokes, 48) << k;
        // The first pinyin of a record is never row 0, while the second may be; each bopomofo
        // index must equal the cross index of its pinyin row.
        ASSERT_GT(pinyin[0], 0) << k;
        for (int r = 0; r < 2; ++r) {
            ASSERT_GE(pinyin[r], 0) << k;
            ASSERT_LT(pinyin[r], SyllableRowCount) << k;
            EXPECT_EQ(_kcs_pinyin_tab[pinyin[r]].CrossIndex, bopomofo[r]) << k;
        }
    }
}

TEST(ChineseDataTables, BopomofoRowsRunInLetterOrderWithTheTwoUnitReadingsAhead)
{
    // Gives the bopomofo row paired with a pinyin text, or -1 when no pinyin row holds it.
    auto rowOf = [](const char16_t* pinyin) {
        for (int row = 1; row < SyllableRowCount; ++row) {
            if (std::u16string(_kcs_pinyin_tab[row].Text) == pinyin)
                return int(_kcs_pinyin_tab[row].CrossIndex);
        }
        return -1;
    };
    EXPECT_EQ(rowOf(u"ba"), 1);
    // The unit readings liwa and shiwa sit directly ahead of lia and sha in bopomofo order.
    EXPECT_EQ(rowOf(u"liwa") + 1, rowOf(u"lia"));
    EXPECT_EQ(rowOf(u"shiwa") + 1, rowOf(u"sha"));
    for (const char16_t* unit : {u"baike", u"baiwa", u"fenwa", u"gongfen", u"gongli", u"haoke",
                                 u"jialun", u"liwa", u"maowa", u"qianke", u"qianwa"})
        EXPECT_GT(rowOf(unit), 0) << std::string(unit, unit + 1);
    int outOfOrder = 0;
    for (int row = 2; row < SyllableRowCount; ++row) {
        if (std::u16string(_kcs_bopomofo_tab[row - 1].Text) > _kcs_bopomofo_tab[row].Text)
            ++outOfOrder;
    }
    // Those two spots are the only places where a bopomofo row sorts above the row after it.
    EXPECT_EQ(outOfOrder, 2);
}

}  // namespace
