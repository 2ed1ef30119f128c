/*
 * Checks the UTF-16 string TKestrumWideString and its conversions to and from the byte string.
 * Buffer sizes count code units with the terminator. Conversions use _SysLocale's code page,
 * except when the wide string is made from a byte string, which passes its locale on. Pieces and
 * derived texts follow the byte string's locale rules. Comparison operators and operator- order by
 * the left operand's locale, sort type and IgnoreCase, and the helpers below check every operator
 * against one expected sign. The Chinese character queries of both string types are checked inside
 * and just outside the text.
 */
#include "base/text/TKestrumWideString.h"

#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using TKestrumFuncs::_SysLocale;
using TKestrumFuncs::TKestrumString;
using TKestrumFuncs::TKestrumWideString;
using TKestrumFuncs::TStringLocale;

std::u16string text(const TKestrumWideString& s)
{
    return WideString(s);
}

std::string bytes(const TKestrumString& s)
{
    return AnsiString(s);
}

// The default locale is GBK for one test and restored after.
class OnGbkDefault : public testing::Test {
protected:
    // Makes LCID 0x0804, code page 936 in these tests, the default for one test, and TearDown
    // restores the saved LCID.
    void SetUp() override { _SysLocale.InitLCID(0x0804); }
    void TearDown() override { _SysLocale.InitLCID(savedLcid_); }

private:
    // Read when the fixture is built, before SetUp changes the default.
    const std::uint32_t savedLcid_ = _SysLocale.Lcid;
};

template <typename String>
String onLocale(const String& s, std::uint32_t lcid, int sortType = 0, bool ignoreCase = false)
{
    // Gives a copy of s its own locale for lcid with the given sort type and case rule; the local
    // locale may end here because SetLocale copies it.
    String result(s);
    TStringLocale locale(lcid);
    locale.SortType = std::uint8_t(sortType);
    locale.IgnoreCase = ignoreCase;
    result.SetLocale(&locale);
    return result;
}

TEST(KestrumWideString, BufferSizesCountCodeUnits)
{
    TKestrumWideString s;
    EXPECT_EQ(s.BufSize, 1);
    EXPECT_EQ(text(s), u"");
    // AllocBuf sizes exactly; 中文ab is four units, so BufSize is 5, and AllocBuf(5) keeps it.
    s.AllocBuf(3);
    EXPECT_EQ(s.BufSize, 3);
    s.Assign(u"中文ab");
    EXPECT_EQ(s.BufSize, 5);
    s.AllocBuf(5);
    EXPECT_EQ(text(s), u"中文ab");
    // A size of 0, a negative size and 1 all give a one-unit buffer.
    for (int n : {0, -5, 1}) {
        s.AllocBuf(n);
        EXPECT_EQ(s.BufSize, 1) << n;
    }
    // Null in either form, and an empty AnsiString or WideString, all give empty text, BufSize 1
    // and _SysLocale.
    const TKestrumWideString nullWide(static_cast<const char16_t*>(nullptr));
    const TKestrumWideString nullBytes(static_cast<const char*>(nullptr));
    const TKestrumWideString emptyAnsi{AnsiString()};
    const TKestrumWideString emptyWide{WideString()};
    for (const TKestrumWideString* empty : {&nullWide, &nullBytes, &emptyAnsi, &emptyWide}) {
        EXPECT_EQ(text(*empty), u"");
        EXPECT_EQ(empty->BufSize, 1);
        EXPECT_EQ(empty->Locale, &_SysLocale);
    }
}

TEST_F(OnGbkDefault, ConversionsUseTheCodePageTheirRulesName)
{
    // A char text converts with _SysLocale's code page.
    EXPECT_EQ(text(TKestrumWideString("\xD6\xD0\xB9\xFA")), u"中国");
    EXPECT_EQ(text(TKestrumWideString(AnsiString("\xD6\xD0"))), u"中");
    // the string's own locale converts from and to a TKestrumString
    const TKestrumString big5 = onLocale(TKestrumString("\xA4\xA4"), 0x0404);
    // Made from a byte string, the wide string keeps that string's code page 950 and converts back
    // to the same bytes.
    const TKestrumWideString fromBig5(big5);
    EXPECT_EQ(text(fromBig5), u"中");
    EXPECT_EQ(fromBig5.Locale->CodePage, 950u);
    EXPECT_EQ(bytes(TKestrumString(fromBig5)), "\xA4\xA4");
    // operator AnsiString always uses _SysLocale's code page
    EXPECT_EQ(AnsiString(fromBig5), "\xD6\xD0");
    TKestrumWideString target = onLocale(TKestrumWideString(), 0x0404);
    // Assign from bytes converts with the target's own locale.
    target.Assign("\xA4\xA4");
    EXPECT_EQ(text(target), u"中");
    // a character the code page lacks becomes its default character
    EXPECT_EQ(AnsiString(TKestrumWideString(u"aกb")), "a?b");
}

TEST_F(OnGbkDefault, BadInputThroughTheConversionsGivesATextNeverAFault)
{
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    // Four units in, including two lone surrogates, give four bytes out.
    EXPECT_EQ(AnsiString(TKestrumWideString(unpaired)).size(), 4u);
    const char16_t pair[] = {0xD83D, 0xDE00, 0};  // outside the BMP, no GBK code
    EXPECT_FALSE(AnsiString(TKestrumWideString(pair)).empty());
    EXPECT_EQ(TKestrumWideString("a\xD6").BufSize, 3);  // a lone lead byte stands for one unit
    const std::string longText(1 << 20, 'x');
    // 2^20 bytes convert to 2^20 units plus the terminator and come back unchanged.
    const TKestrumWideString wide(longText.c_str());
    EXPECT_EQ(wide.BufSize, (1 << 20) + 1);
    EXPECT_EQ(AnsiString(wide), longText);
}

TEST(KestrumWideString, TrimKeepsIdeographicAndNoBreakSpaces)
{
    // Only tab, CR, LF and space are trimmed; U+3000 and U+00A0 stay.
    const TKestrumWideString s(u"\t\u3000a b\u00A0\r\n ");
    EXPECT_EQ(text(s.Trim()), u"\u3000a b\u00A0");
    EXPECT_EQ(text(s.TrimLeft()), u"\u3000a b\u00A0\r\n ");
    EXPECT_EQ(text(s.TrimRight()), u"\t\u3000a b\u00A0");
    EXPECT_EQ(text(TKestrumWideString(u" \t\r\n").Trim()), u"");
}

TEST(KestrumWideString, DerivedTextsFollowTheRulesOfTheByteString)
{
    const TKestrumWideString s = onLocale(TKestrumWideString(u"中文aXbxc"), 0x0804, 5);
    // Pos counts code units: in 中文aXbxc the lowercase x sits at 5.
    EXPECT_EQ(s.Pos(u"x"), 5);
    EXPECT_EQ(s.Pos(u""), 0);
    EXPECT_EQ(s.Pos(u"中文aXbxcd"), -1);
    // Replace follows the byte string: caseless replaces both X and x, an empty old text gives
    // empty, and inserted text is not rescanned.
    EXPECT_EQ(text(s.Replace(u"x", u"-", true)), u"中文a-b-c");
    EXPECT_EQ(text(s.Replace(u"x", u"-", false)), u"中文aXb-c");
    EXPECT_EQ(text(s.Replace(u"", u"-", false)), u"");
    EXPECT_EQ(text(TKestrumWideString(u"aa").Replace(u"a", u"aa", false)), u"aaaa");
    EXPECT_EQ(text(s.Left(2)), u"中文");
    EXPECT_EQ(text(s.Right(10)), u"中文aXbxc");
    EXPECT_EQ(text(s.SubString(1, 100)), u"文aXbxc");
    // The text is seven units long, so a start of 7 gives empty.
    EXPECT_EQ(text(s.SubString(7, 2)), u"");
    EXPECT_EQ(text(s.SubString(-1, 2)), u"");
    EXPECT_EQ(text(s.SubString(INT_MIN, 2)), u"");
    EXPECT_EQ(text(s.SubString(INT_MIN + 1, INT_MAX)), u"");
    EXPECT_EQ(text(s.UpperCase()), u"中文AXBXC");
    EXPECT_EQ(text(TKestrumWideString(u"ÉB").LowerCase()), u"éb");
    // Case maps and concatenation on either side keep the sort type of the string's locale.
    EXPECT_EQ(s.UpperCase().Locale->SortType, 5);
    EXPECT_EQ((s + u"!").Locale->SortType, 5);
    EXPECT_EQ((u"!" + s).Locale->SortType, 5);
    EXPECT_EQ(text(u"!" + s), u"!中文aXbxc");
    for (const TKestrumWideString& derived :
         {s.Left(1), s.Right(1), s.SubString(0, 1), s.Trim(), s.TrimLeft(), s.TrimRight(),
          s.Replace(u"a", u"b", false)})
        EXPECT_EQ(derived.Locale, &_SysLocale);
}

TEST(KestrumWideString, PrintfCountsCodeUnits)
{
    TKestrumWideString s(u"before");
    // The return counts UTF-16 units: 42-中 is 4 units, with BufSize 5.
    EXPECT_EQ(s.printf(u"%d-%ls", 42, L"中"), 4);
    EXPECT_EQ(text(s), u"42-中");
    EXPECT_EQ(s.BufSize, 5);
    // U+1F600 needs a surrogate pair, so the count is 2.
    EXPECT_EQ(s.printf(u"%ls", L"\U0001F600"), 2);
    EXPECT_EQ(text(s.sprintf(u"%05d", 7)), u"00007");
    const char16_t* noFormat = nullptr;
    // A null format returns -1 and leaves the empty text.
    EXPECT_EQ(s.printf(noFormat), -1);
    EXPECT_EQ(text(s), u"");
}

TEST(KestrumWideString, ChineseQueriesLookOnlyInsideTheText)
{
    const TKestrumWideString s(u"a行");
    // Queries take a code-unit index; -1 and the length give false, 0 and empty.
    EXPECT_FALSE(s.CharIsChinese(0));
    EXPECT_TRUE(s.CharIsChinese(1));
    EXPECT_EQ(s.CharStrokeCount(1), 6);
    EXPECT_EQ(text(s.CharPinyin(1)), u"hang,xing");
    EXPECT_EQ(text(s.CharBopomofo(1)), u"ㄏㄤ,ㄒㄧㄥ");
    for (int outside : {-1, 2}) {
        EXPECT_FALSE(s.CharIsChinese(outside));
        EXPECT_EQ(s.CharStrokeCount(outside), 0);
        EXPECT_EQ(text(s.CharPinyin(outside)), u"");
        EXPECT_EQ(text(s.CharBopomofo(outside)), u"");
    }
    // A whole text gives only the first reading of 行.
    EXPECT_EQ(text(s.Pinyin()), u"a hang");
    EXPECT_EQ(text(s.Bopomofo()), u"a ㄏㄤ");
}

struct Compared {
    // The results of all six comparison operators and operator- for one pair, so a single sign can
    // check them together.
    bool eq, ne, lt, gt, le, ge;
    int difference;
};

Compared compare(const TKestrumWideString& left, const char16_t* right)
{
    // Compares left with both the raw text and a wide string made from it, checks that the two
    // forms agree, then returns the raw-text results.
    const TKestrumWideString other(right);
    const Compared byText{left == right, left != right, left < right, left > right,
                          left <= right, left >= right, left - right};
    const Compared byString{left == other, left != other, left < other, left > other,
                            left <= other, left >= other, left - other};
    EXPECT_EQ(byText.difference, byString.difference);
    EXPECT_EQ(byText.lt, byString.lt);
    return byText;
}

void expectSign(const Compared& c, int sign, const char* what)
{
    EXPECT_EQ(c.eq, sign == 0) << what;
    EXPECT_EQ(c.ne, sign != 0) << what;
    EXPECT_EQ(c.lt, sign < 0) << what;
    EXPECT_EQ(c.gt, sign > 0) << what;
    EXPECT_EQ(c.le, sign <= 0) << what;
    EXPECT_EQ(c.ge, sign >= 0) << what;
    // operator- is reduced to -1, 0 or 1 before matching the sign.
    EXPECT_EQ((c.difference > 0) - (c.difference < 0), sign) << what;
}

TEST(KestrumWideString, IgnoreCaseSwitchesEveryOperatorOfTheLeftLocale)
{
    // Sort types 0, 3, 4 and 5 all honor the left string's IgnoreCase.
    for (int sortType : {0, 3, 4, 5}) {
        const TKestrumWideString exact = onLocale(TKestrumWideString(u"abc"), 0x0804, sortType);
        const TKestrumWideString caseless =
            onLocale(TKestrumWideString(u"abc"), 0x0804, sortType, true);
        // Compared exactly, abc is above ABC because lowercase letters come after uppercase ones
        // in code units.
        expectSign(compare(exact, u"ABC"), 1, "exact abc ? ABC");
        expectSign(compare(caseless, u"ABC"), 0, "caseless abc ? ABC");
        expectSign(compare(caseless, u"ABD"), -1, "caseless abc ? ABD");
        expectSign(compare(exact, u"abc"), 0, "exact abc ? abc");
        // the right operand's locale plays no part
        const TKestrumWideString upper = onLocale(TKestrumWideString(u"ABC"), 0x0804, 0, true);
        // Exactly, abc minus ABC is not 0, yet the caseless ABC minus abc is.
        EXPECT_NE(exact - upper, 0);
        EXPECT_EQ(upper - exact, 0);
    }
    const TKestrumWideString strokes = onLocale(TKestrumWideString(u"中"), 0x0804, 3);
    // Sort type 3 ties 中 and 文 on stroke count and puts 中 after 一.
    expectSign(compare(strokes, u"文"), 0, "strokes 中 ? 文");
    expectSign(compare(strokes, u"一"), 1, "strokes 中 ? 一");
}

TEST(KestrumWideString, FreeAndMemberDifferenceHaveOppositeSigns)
{
    const char16_t* texts[] = {u"", u"a", u"abc", u"ABC", u"abd", u"中"};
    // For every pair, s minus left and left minus s have opposite signs and are zero together,
    // with and without IgnoreCase on s.
    for (bool ignoreCase : {false, true}) {
        for (const char16_t* left : texts) {
            for (const char16_t* right : texts) {
                const TKestrumWideString s = onLocale(TKestrumWideString(right), 0x0409, 0, ignoreCase);
                const int member = s - left;
                const int free = left - s;
                EXPECT_EQ((member > 0) - (member < 0), -((free > 0) - (free < 0)));
                EXPECT_EQ(member == 0, free == 0);
            }
        }
    }
    const TKestrumWideString s(u"a");
    const char16_t* noText = nullptr;
    // A null text counts as empty: below a, equal to an empty string.
    EXPECT_GT(s - noText, 0);
    EXPECT_LT(noText - s, 0);
    EXPECT_TRUE(TKestrumWideString() == noText);
}

TEST_F(OnGbkDefault, ByteStringChineseQueriesNeedALeadAndItsTrailByte)
{
    const TKestrumString s("a\xD6\xD0\xB9\xFA");  // a中国
    // A query needs a lead byte at the index with its trail byte after it; the trail byte and the
    // final byte give false, 0 and empty.
    EXPECT_FALSE(s.CharIsChinese(0));
    EXPECT_TRUE(s.CharIsChinese(1));
    EXPECT_FALSE(s.CharIsChinese(2));  // trail byte
    EXPECT_TRUE(s.CharIsChinese(3));
    EXPECT_FALSE(s.CharIsChinese(4));  // last byte
    EXPECT_FALSE(s.CharIsChinese(-1));
    EXPECT_FALSE(s.CharIsChinese(5));
    EXPECT_EQ(s.CharStrokeCount(1), 4);
    EXPECT_EQ(s.CharStrokeCount(2), 0);
    EXPECT_EQ(bytes(s.CharPinyin(3)), "guo");
    EXPECT_EQ(bytes(s.CharPinyin(4)), "");
    // CharPinyin gives both readings of a two-reading character, joined by a comma.
    EXPECT_EQ(bytes(TKestrumString("\xB3\xA4").CharPinyin(0)), "chang,zhang");
    EXPECT_EQ(bytes(s.Pinyin()), "a zhong guo");
    // readings come back in the code page of _SysLocale
    EXPECT_EQ(bytes(TKestrumString("\xD6\xD0").CharBopomofo(0)), platform::gbk("ㄓㄨㄥ"));
    // The pinyin of the whole text comes back on _SysLocale.
    EXPECT_EQ(s.Pinyin().Locale, &_SysLocale);
}

TEST_F(OnGbkDefault, ByteStringsCompareByTheLeftStringsCollation)
{
    // 文 (wen) against 中 (zhong): by pinyin 文 first, by code unit 中 first
    const TKestrumString wenPinyin = onLocale(TKestrumString("\xCE\xC4"), 0x0804, 5);
    const TKestrumString zhongCodeUnit = onLocale(TKestrumString("\xD6\xD0"), 0x0804, 0);
    // Each operator uses the left string's sort type, so a < b and b < a both hold here.
    EXPECT_TRUE(wenPinyin < zhongCodeUnit);
    EXPECT_TRUE(zhongCodeUnit < wenPinyin);
    // operator- with a plain text on the right also uses the left string's pinyin order.
    EXPECT_LT(wenPinyin - "\xD6\xD0", 0);
    // the free operator orders by _SysLocale's code units, not by the string's pinyin
    EXPECT_LT("\xD6\xD0" - wenPinyin, 0);

    const TKestrumString caseless = onLocale(TKestrumString("abc"), 0x0804, 0, true);
    // The left string's IgnoreCase decides: caseless equals ABC, but ABC does not equal caseless.
    EXPECT_TRUE(caseless == "ABC");
    EXPECT_TRUE(caseless == TKestrumString("ABC"));
    EXPECT_FALSE(TKestrumString("ABC") == caseless);
    EXPECT_TRUE(TKestrumString("abc") != "ABC");
    EXPECT_TRUE(TKestrumString("abc") >= "abc");
    EXPECT_TRUE(TKestrumString("abc") <= "abd");
    EXPECT_TRUE(TKestrumString("abd") > "abc");
    const char* noText = nullptr;
    // A null text counts as empty.
    EXPECT_TRUE(TKestrumString() == noText);

    // each side converts with its own locale: A4 A4 is 中 in Big5
    const TKestrumString big5 = onLocale(TKestrumString("\xA4\xA4"), 0x0404);
    EXPECT_TRUE(TKestrumString("\xD6\xD0") == big5);
}

}  // namespace
