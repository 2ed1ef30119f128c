#pragma once
// The ranges and searches the 8-bit and the UTF-16 string share, written once
// for both unit types. Lengths and positions count units.
#include <cstring>

namespace TKestrumFuncs::TextRanges {

template <typename Unit>
int length(const Unit* text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// The n < 0 gives 0; at most length units.
inline int clampedCount(int n, int length)
{
    return n < 0 ? 0 : (n < length ? n : length);
}

// The units SubString(pos, count) takes from a text of length units: none
// for a position outside 0 to length (tested before anything is subtracted
// from it, so a very negative one cannot overflow), the rest of the text for
// a count below 0 or beyond it.
struct Piece {
    int first = 0;
    int count = 0;
};

inline Piece subStringPiece(int pos, int count, int length)
{
    if (pos < 0 || pos > length)
        return {};
    const int rest = length - pos;
    return {pos, count < 0 || count > rest ? rest : count};
}

// TAB, LF, CR and space; every other unit stays, wide spaces included.
template <typename Unit>
bool isTrimUnit(Unit unit)
{
    return unit == Unit('\t') || unit == Unit('\n') || unit == Unit('\r') || unit == Unit(' ');
}

template <typename Unit>
int firstKept(const Unit* text, int length)
{
    int first = 0;
    while (first < length && isTrimUnit(text[first]))
        ++first;
    return first;
}

// The end of the text without its trailing trim units, never before first.
template <typename Unit>
int endOfKept(const Unit* text, int first, int length)
{
    int end = length;
    while (end > first && isTrimUnit(text[end - 1]))
        --end;
    return end;
}

// The first position from 0 up to length - subLength at which sub stands and
// atPosition accepts it (it is called for every position, in order); -1 if
// none.
template <typename Unit, typename Accept>
int find(const Unit* text, int textLength, const Unit* sub, int subLength, Accept atPosition)
{
    for (int i = 0; i <= textLength - subLength; ++i) {
        const bool allowed = atPosition(i);
        if (allowed && std::memcmp(text + i, sub, sizeof(Unit) * std::size_t(subLength)) == 0)
            return i;
    }
    return -1;
}

// Every non-overlapping occurrence of old replaced, scanning left to right
// and going on behind each match; find(rest, key) locates old (or the
// upper-cased key in the upper-cased rest when ignoreCase is set). An empty
// old gives the empty text. Result on the default locale.
template <typename String, typename Find>
String replaceAll(const String& text, const String& old, const String& repl, bool ignoreCase,
                  Find find)
{
    String rest(text);
    String result;
    const int oldLength = length(old.Buf);
    if (oldLength == 0)
        return result;
    const String key = ignoreCase ? old.UpperCase() : old;
    while (rest.Buf[0]) {
        const int pos = ignoreCase ? find(rest.UpperCase(), key) : find(rest, old);
        if (pos < 0) {
            result += rest;
            rest.Clear();
        } else {
            result += rest.Left(pos) + repl;
            rest = rest.SubString(pos + oldLength, -1);
            rest.SetLocale(text.Locale);  // later matches skip trail bytes too
        }
    }
    return result;
}

}  // namespace TKestrumFuncs::TextRanges
