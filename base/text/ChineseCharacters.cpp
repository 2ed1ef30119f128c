/*
 * Gives stroke counts and pinyin or bopomofo syllables of ideographs from _kcs_char_info, indexed
 * by a unit's offset from FirstChineseCharacter. The Reading tag lets one set of helpers serve
 * both alphabets: readingsOf lists up to two readings of one unit, and readingForm rewrites a
 * whole text with each ideograph's first reading.
 */
#include "base/text/ChineseCharacters.h"

#include "base/text/ChineseDataTables.h"
#include "platform/text/CharacterTypes.h"

namespace TKestrumFuncs {
namespace {

enum class Reading { Pinyin, Bopomofo };

const TKestrumCharInfo& infoOf(char16_t c)
{
    // Only valid for units inside the ideograph range; every caller checks that first.
    return _kcs_char_info[c - FirstChineseCharacter];
}

int firstRow(char16_t c, Reading kind)
{
    return kind == Reading::Pinyin ? infoOf(c).FirstPinyin : infoOf(c).FirstBopomofo;
}

int secondRow(char16_t c, Reading kind)
{
    return kind == Reading::Pinyin ? infoOf(c).SecondPinyin : infoOf(c).SecondBopomofo;
}

const char16_t* syllable(int row, Reading kind)
{
    return (kind == Reading::Pinyin ? _kcs_pinyin_tab : _kcs_bopomofo_tab)[row].Text;
}

TKestrumWideString readingsOf(char16_t c, Reading kind)
{
    TKestrumWideString result;
    if (!_kcs_is_charchinese(c))
        return result;
    // A row of 0 means no reading, so an ideograph may yield one, two or no syllables.
    if (const int first = firstRow(c, kind))
        result.Assign(syllable(first, kind));
    if (const int second = secondRow(c, kind)) {
        // The comma goes in only after a first syllable; with a first row of 0 and a second row,
        // the result is the second syllable alone.
        if (result.Buf[0])
            result += u",";
        result += syllable(second, kind);
    }
    return result;
}

TKestrumWideString readingForm(const TKestrumWideString& s, Reading kind)
{
    std::u16string out;
    bool afterReading = false;
    bool afterSpace = false;
    for (const char16_t* unit = s.Buf; *unit; ++unit) {
        if (_kcs_is_charchinese(*unit)) {
            // No space before the first unit or right after a unit the platform test accepts as
            // space or punctuation; two ideographs in a row give their readings joined by one
            // space.
            if (unit != s.Buf && !afterSpace)
                out += u' ';
            out += syllable(firstRow(*unit, kind), kind);
            afterReading = true;
            afterSpace = false;
        } else {
            const bool space = platform::isSpaceOrPunctuation(*unit);
            if (afterReading && !space)
                out += u' ';
            out += *unit;
            afterReading = false;
            afterSpace = space;
        }
    }
    return TKestrumWideString(out.c_str());
}

}  // namespace

bool _kcs_is_charchinese(const char16_t c)
{
    return c >= FirstChineseCharacter && c <= LastChineseCharacter;
}

int _kcs_get_strokecount(const char16_t c)
{
    return _kcs_is_charchinese(c) ? infoOf(c).StrokeCount : 0;
}

TKestrumWideString _kcs_get_pinyin(char16_t c)
{
    return readingsOf(c, Reading::Pinyin);
}

TKestrumWideString _kcs_get_bopomofo(char16_t c)
{
    return readingsOf(c, Reading::Bopomofo);
}

TKestrumWideString _kcs_get_pinyin(TKestrumWideString s)
{
    return readingForm(s, Reading::Pinyin);
}

TKestrumWideString _kcs_get_bopomofo(TKestrumWideString s)
{
    return readingForm(s, Reading::Bopomofo);
}

}  // namespace TKestrumFuncs
