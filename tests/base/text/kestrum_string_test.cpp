/*
 * Checks the byte string TKestrumString: buffer sizing, conversion to and from UTF-16 through a
 * code page, plain and double-byte-aware search and replace, case mapping, pieces, trimming,
 * printf formatting, concatenation, and how a locale passes between strings. In every case shown
 * BufSize counts the terminator, so n bytes of text take n+1. A string shares the default locale
 * _SysLocale until SetLocale gives it its own copy; copies, assignments, appends and case maps
 * keep that copy, while pieces, trims and Replace come back on _SysLocale.
 */
#include "base/text/TKestrumString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

using TKestrumFuncs::_SysLocale;
using TKestrumFuncs::TKestrumString;
using TKestrumFuncs::TStringLocale;

std::string text(const TKestrumString& s)
{
    return AnsiString(s);
}

// Gives the string its own copy of a locale for lcid; the local TStringLocale may end here because
// SetLocale copies it, as the locale tests below show.
TKestrumString onLocale(const char* bytes, std::uint32_t lcid)
{
    TKestrumString s(bytes);
    const TStringLocale locale(lcid);
    s.SetLocale(&locale);
    return s;
}

TEST(KestrumString, ConstructorsGiveTheTextOrTheEmptyTextOnTheDefaultLocale)
{
    // Default, null byte, null wide and empty AnsiString construction all give the empty text in a
    // one-byte buffer on _SysLocale.
    const TKestrumString none;
    const TKestrumString null(static_cast<const char*>(nullptr));
    const TKestrumString nullWide(static_cast<const char16_t*>(nullptr));
    const TKestrumString emptyAnsi(AnsiString{});
    for (const TKestrumString* s : {&none, &null, &nullWide, &emptyAnsi}) {
        EXPECT_EQ(text(*s), "");
        EXPECT_EQ(s->BufSize, 1);
        EXPECT_EQ(s->Locale, &_SysLocale);
    }
    EXPECT_EQ(text(TKestrumString("ab\xD6\xD0")), "ab\xD6\xD0");
    EXPECT_EQ(text(TKestrumString(AnsiString("COM1"))), "COM1");
    // The embedded NUL ends the text, so only a is kept.
    EXPECT_EQ(text(TKestrumString(AnsiString("a\0b", 3))), "a");
    EXPECT_EQ(text(TKestrumString(u"COM1")), "COM1");
    EXPECT_EQ(TKestrumString("abc").BufSize, 4);
}

// Sets the default locale for one test and restores it after.
class KestrumStringOnBig5Default : public testing::Test {
protected:
    // Sets the default locale to LCID 0x0404, whose code page the tests below show as 950, and
    // TearDown restores the saved LCID so later tests see the default unchanged.
    void SetUp() override { _SysLocale.InitLCID(0x0404); }
    void TearDown() override { _SysLocale.InitLCID(savedLcid_); }

private:
    // Read when the fixture is built, before SetUp changes the default.
    const std::uint32_t savedLcid_ = _SysLocale.Lcid;
};

TEST_F(KestrumStringOnBig5Default, WideStringsConvertWithTheDefaultLocalesCodePage)
{
    // Conversion from a WideString uses _SysLocale's code page.
    EXPECT_EQ(text(TKestrumString(WideString(u"中國"))), "\xA4\xA4\xB0\xEA");
    EXPECT_EQ(text(TKestrumString(WideString())), "");
    // A4 A4 is a kana in GBK but the string's own locale is not used here
    EXPECT_EQ(WideString(onLocale("\xA4\xA4", 0x0804)), u"中");
    EXPECT_EQ(WideString(TKestrumString()), u"");
}

TEST(KestrumString, AllocBufSizesExactlyWithAtLeastOneByte)
{
    TKestrumString s;
    // A size of 0, a negative size and 1 all give a one-byte buffer.
    for (int n : {0, -5, 1}) {
        s.AllocBuf(n);
        EXPECT_EQ(s.BufSize, 1) << n;
    }
    s.Assign("abc");
    // Growing to exactly the size the text needs keeps abc intact.
    s.AllocBuf(4);
    EXPECT_EQ(text(s), "abc");
    s.AllocBuf(10);
    EXPECT_EQ(s.BufSize, 10);
}

TEST(KestrumString, AssignFromUtf16UsesTheStringsOwnCodePage)
{
    TKestrumString gbk = onLocale("", 0x0804);
    // The string's own locale converts: four bytes for two characters and a BufSize of 5.
    gbk.Assign(u"中国");
    EXPECT_EQ(text(gbk), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(gbk.BufSize, 5);
    gbk.Assign(u"aกb");
    // A character the code page lacks becomes a question mark.
    EXPECT_EQ(text(gbk), "a?b");

    TKestrumString big5 = onLocale("", 0x0404);
    big5.Assign(u"中國");
    EXPECT_EQ(text(big5), "\xA4\xA4\xB0\xEA");
    // Assigning null gives the empty text and keeps the string's own locale.
    big5.Assign(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(text(big5), "");
    EXPECT_EQ(big5.Locale->CodePage, 950u);
}

TEST(KestrumString, AssignFromItselfOrFromItsOwnBytesIsSafe)
{
    TKestrumString s("abc");
    s = s;
    EXPECT_EQ(text(s), "abc");
    // The source lies inside the buffer being replaced, yet bc comes out with a BufSize of 3.
    s.Assign(s.Buf + 1);
    EXPECT_EQ(text(s), "bc");
    EXPECT_EQ(s.BufSize, 3);
}

// pos is what Pos reports and ansiPos what AnsiPos reports, as byte offsets, -1 for no match.
struct SearchCase {
    const char* text;
    const char* sub;
    int pos;
    int ansiPos;
};

TEST(KestrumString, PosFindsBytesAndAnsiPosNeverMatchesAtATrailByte)
{
    // An empty sub is found at 0. AnsiPos skips a match that starts on the trail byte of a
    // double-byte pair, so in the third case it finds the a at 2 while Pos finds the look-alike
    // byte at 1.
    const SearchCase cases[] = {
        {"", "", 0, 0},
        {"abc", "", 0, 0},
        {"ab", "abc", -1, -1},
        {"abcabc", "ca", 2, 2},
        {"abc", "x", -1, -1},
        {"\xB9\x61" "a", "a", 1, 2},       // trail byte 0x61 looks like 'a'
        {"\xD6\xD0" "x", "\xD0", 1, -1},
        {"\xD6\xD0\xD0", "\xD0", 1, 2},   // a lead byte of its own matches
        {"x\xD6\xD0", "\xD6\xD0", 1, 1},
    };
    for (const SearchCase& c : cases) {
        const TKestrumString s = onLocale(c.text, 0x0804);
        EXPECT_EQ(s.Pos(c.sub), c.pos) << c.text << " / " << c.sub;
        EXPECT_EQ(s.AnsiPos(c.sub), c.ansiPos) << c.text << " / " << c.sub;
    }
}

struct ReplaceCase {
    const char* text;
    const char* old;
    const char* repl;
    bool ignoreCase;
    const char* result;
};

TEST(KestrumString, ReplaceSwapsEveryOccurrenceWithoutRescanning)
{
    // Every match is replaced and the scan goes on after the inserted text, so a to aa on aa gives
    // aaaa rather than looping; an empty old text gives the empty result, and the case flag
    // decides whether X matches x.
    const ReplaceCase cases[] = {
        {"aXbxc", "x", "-", true, "a-b-c"},
        {"aXbxc", "x", "-", false, "aXb-c"},
        {"aa", "a", "aa", false, "aaaa"},
        {"abc", "", "z", false, ""},
        {"abc", "z", "y", true, "abc"},
        {"", "a", "b", false, ""},
        {"Hello hello", "HELLO", "Bye", true, "Bye Bye"},
        {"\xB9\x61" "a", "a", "-", false, "\xB9\x61-"},
        {"\xB9\x61" "A", "a", "-", true, "\xB9\x61-"},
        {"a-\xB9\x61" "a", "a", "-", false, "--\xB9\x61-"},
        // A match that ends on a lead byte: the search behind it counts lead
        // and trail bytes, and maps case, afresh from there.
        {"x\xB9\xB9x\xB9", "x\xB9", "-", false, "-\xB9x\xB9"},
        {"x\xB9\xB9x\xB9", "X\xB9", "-", true, "-\xB9x\xB9"},
    };
    for (const ReplaceCase& c : cases) {
        const TKestrumString result = onLocale(c.text, 0x0804).Replace(c.old, c.repl, c.ignoreCase);
        EXPECT_EQ(text(result), c.result) << c.text;
        // The result is on _SysLocale whatever the source locale.
        EXPECT_EQ(result.Locale, &_SysLocale);
    }
}

TEST(KestrumString, UpperAndLowerCaseKeepDoubleByteCharactersAndTheLocale)
{
    TKestrumString s = onLocale("ab\xB9\x61Z", 0x0804);
    // SortType changes only the string's own locale copy.
    s.Locale->SortType = 5;
    const TKestrumString upper = s.UpperCase();
    const TKestrumString lower = s.LowerCase();
    // Double-byte pairs stay as they are even where the trail byte falls on a letter, and
    // single-byte letters change case.
    EXPECT_EQ(text(upper), "AB\xB9\x61Z");
    EXPECT_EQ(text(lower), "ab\xB9\x61z");
    EXPECT_EQ(upper.Locale->SortType, 5);
    EXPECT_EQ(lower.Locale->SortType, 5);
    // Under 0x0409 byte E9 maps to C9, so single-byte case mapping goes beyond ASCII under that
    // locale.
    EXPECT_EQ(text(onLocale("\xE9", 0x0409).UpperCase()), "\xC9");
}

struct PieceCase {
    const char* what;
    TKestrumString result;
    const char* expected;
};

TEST(KestrumString, LeftRightAndSubStringStayInsideTheText)
{
    const TKestrumString abc("abc");
    // Pieces stay inside the text: a start outside 0..length-1 gives empty, a negative count means
    // to the end, a count past the end stops there, and INT_MIN and INT_MAX give the same results.
    const PieceCase cases[] = {
        {"SubString(1, 100)", abc.SubString(1, 100), "bc"},
        {"SubString(1, INT_MAX)", abc.SubString(1, INT_MAX), "bc"},
        {"SubString(0, -1)", abc.SubString(0, -1), "abc"},
        {"SubString(1, 1)", abc.SubString(1, 1), "b"},
        {"SubString(3, 2)", abc.SubString(3, 2), ""},
        {"SubString(4, -1)", abc.SubString(4, -1), ""},
        {"SubString(-1, 2)", abc.SubString(-1, 2), ""},
        {"SubString(INT_MIN, 2)", abc.SubString(INT_MIN, 2), ""},
        {"SubString(INT_MIN + 1, INT_MAX)", abc.SubString(INT_MIN + 1, INT_MAX), ""},
        {"Left(-1)", abc.Left(-1), ""},
        {"Left(2)", abc.Left(2), "ab"},
        {"Left(10)", abc.Left(10), "abc"},
        {"Right(-1)", abc.Right(-1), ""},
        {"Right(2)", abc.Right(2), "bc"},
        {"Right(10)", abc.Right(10), "abc"},
    };
    for (const PieceCase& c : cases) {
        EXPECT_EQ(text(c.result), c.expected) << c.what;
        // The buffer holds exactly the piece plus its terminator.
        EXPECT_EQ(c.result.BufSize, int(std::strlen(c.expected)) + 1) << c.what;
    }
}

struct TrimCase {
    const char* text;
    const char* trim;
    const char* left;
    const char* right;
};

TEST(KestrumString, TrimRemovesOnlyTabLineFeedCarriageReturnAndSpace)
{
    // Only tab, LF, CR and space are trimmed; vertical tab, form feed, byte A0 and the double-byte
    // pair A1 A1 stay.
    const TrimCase cases[] = {
        {"\t\r\n  ", "", "", ""},
        {"", "", "", ""},
        {" \tab c\r\n", "ab c", "ab c\r\n", " \tab c"},
        {"\vab ", "\vab", "\vab ", "\vab"},
        {"\xA0x\f", "\xA0x\f", "\xA0x\f", "\xA0x\f"},
        {" \xA1\xA1 ", "\xA1\xA1", "\xA1\xA1 ", " \xA1\xA1"},
    };
    for (const TrimCase& c : cases) {
        const TKestrumString s(c.text);
        EXPECT_EQ(text(s.Trim()), c.trim) << c.text;
        EXPECT_EQ(text(s.TrimLeft()), c.left) << c.text;
        EXPECT_EQ(text(s.TrimRight()), c.right) << c.text;
        EXPECT_EQ(s.Trim().BufSize, int(std::strlen(c.trim)) + 1);
    }
}

TEST(KestrumString, PrintfSizesTheBufferToTheFormattedText)
{
    TKestrumString s("a longer text before");
    // printf returns the formatted length and sizes the buffer to it plus the terminator,
    // shrinking from the longer earlier text.
    EXPECT_EQ(s.printf("%d", 12345), 5);
    EXPECT_EQ(text(s), "12345");
    EXPECT_EQ(s.BufSize, 6);
    EXPECT_EQ(text(s.sprintf("%s-%02X", "COM", 0xAB)), "COM-AB");
    // An empty result leaves a one-byte buffer.
    EXPECT_EQ(s.printf("%s", ""), 0);
    EXPECT_EQ(s.BufSize, 1);
}

TEST(KestrumString, PrintfMayFormatTheStringsOwnText)
{
    TKestrumString s("abc");
    // The string's own buffer may be an argument or the format itself: x%s with abc gives xabc,
    // and xabc used as a format gives it back.
    EXPECT_EQ(s.printf("x%s", s.Buf), 4);
    EXPECT_EQ(text(s), "xabc");
    EXPECT_EQ(s.printf(s.Buf), 4);
    EXPECT_EQ(text(s), "xabc");
}

TEST(KestrumString, PrintfWithANullOrRejectedFormatGivesTheEmptyText)
{
    TKestrumString s("before");
    const char* noFormat = nullptr;
    // A null format returns -1 and leaves the empty text.
    EXPECT_EQ(s.printf(noFormat), -1);
    EXPECT_EQ(text(s), "");
    s.Assign("before");
    // outside any locale a character beyond ASCII cannot be formatted as bytes
    EXPECT_EQ(s.printf("%ls", L"\u00E9"), -1);
    EXPECT_EQ(text(s), "");
}

TEST(KestrumString, ConcatenationTakesTheLeftLocaleOrThatOfTheStringForAPlainText)
{
    const TKestrumString gbk = onLocale("\xD6\xD0", 0x0804);
    const TKestrumString plain("ab");

    // The result takes the left string's locale and holds both lengths plus the terminator, 2 + 2
    // + 1 = 5.
    const TKestrumString joined = gbk + plain;
    EXPECT_EQ(text(joined), "\xD6\xD0" "ab");
    EXPECT_EQ(joined.BufSize, 5);
    EXPECT_EQ(joined.Locale->CodePage, 936u);
    EXPECT_EQ((plain + gbk).Locale, &_SysLocale);

    // A plain text on the left gets a copy of the right string's locale, not the same object.
    const TKestrumString prefixed = "x" + gbk;
    EXPECT_EQ(text(prefixed), "x\xD6\xD0");
    EXPECT_EQ(prefixed.Locale->CodePage, 936u);
    EXPECT_NE(prefixed.Locale, gbk.Locale);
    const char* noText = nullptr;
    // A null char pointer counts as empty text.
    EXPECT_EQ(text(noText + plain), "ab");
}

TEST(KestrumString, OwnLocaleTravelsWithCopiesAssignmentsAndAppends)
{
    TKestrumString s("ab");
    {
        TStringLocale pinyin(0x0804);
        pinyin.SortType = 5;
        // SetLocale copies, so s keeps the settings after the local locale goes out of scope.
        s.SetLocale(&pinyin);
    }
    ASSERT_NE(s.Locale, &_SysLocale);
    EXPECT_EQ(s.Locale->SortType, 5);
    EXPECT_EQ(s.Locale->CodePage, 936u);

    s += TKestrumString("cd");
    EXPECT_EQ(text(s), "abcd");
    EXPECT_EQ(s.Locale->SortType, 5);

    // A copy gets a locale object of its own with the same settings.
    const TKestrumString copy(s);
    EXPECT_NE(copy.Locale, s.Locale);
    EXPECT_EQ(copy.Locale->SortType, 5);

    TKestrumString target("x");
    target = s;
    EXPECT_EQ(target.Locale->SortType, 5);
    // Assigning a string on _SysLocale puts the target back on _SysLocale.
    target = TKestrumString("y");
    EXPECT_EQ(target.Locale, &_SysLocale);

    // Pieces, trims and Replace come back on _SysLocale whatever the source locale.
    for (const TKestrumString& derived :
         {s.Left(1), s.Right(1), s.SubString(1, 1), s.Trim(), s.TrimLeft(), s.TrimRight(),
          s.Replace("a", "b", false)})
        EXPECT_EQ(derived.Locale, &_SysLocale);

    TStringLocale* own = s.Locale;
    // Setting the string's own locale again changes nothing; _SysLocale and null both put it back
    // on the default.
    s.SetLocale(own);
    EXPECT_EQ(s.Locale, own);
    EXPECT_EQ(s.Locale->SortType, 5);
    s.SetLocale(&_SysLocale);
    EXPECT_EQ(s.Locale, &_SysLocale);
    s.SetLocale(nullptr);
    EXPECT_EQ(s.Locale, &_SysLocale);
}

TEST(KestrumString, SetLocaleOnAStringWithItsOwnCopyTakesTheNewLocaleInPlace)
{
    TKestrumString s = onLocale("ab", 0x0804);
    TStringLocale big5(0x0404);
    big5.IgnoreCase = true;
    s.SetLocale(&big5);
    // The string does not point at the caller's object but takes its code page and IgnoreCase.
    EXPECT_NE(s.Locale, &big5);
    EXPECT_EQ(s.Locale->CodePage, 950u);
    EXPECT_TRUE(s.Locale->IgnoreCase);
}

}  // namespace
