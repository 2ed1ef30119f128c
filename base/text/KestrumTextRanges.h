#pragma once
// The ranges and searches the 8-bit and the UTF-16 string share, written once
// for both unit types. Lengths and positions count units.
#include <cstring>
#include <string>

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

// Every non-overlapping occurrence of key replaced by repl, scanning left to
// right and searching afresh behind each match, in one pass. The searcher
// holds the text as searched (the text itself or its case-mapped form, unit
// for unit): restart(i) begins a fresh search at i, accepts(i) is asked for
// every position in order and tells whether a match may start there, and
// searched(end) makes the searched text ready up to end and gives it. The
// result keeps the text's own units between the matches; an empty key gives
// the empty text.
template <typename Unit, typename Searcher>
std::basic_string<Unit> replaceAll(const Unit* text, int length, const Unit* key, int keyLength,
                                   const Unit* repl, Searcher& searcher)
{
    std::basic_string<Unit> result;
    if (keyLength == 0)
        return result;
    int rest = 0;
    searcher.restart(0);
    for (int i = 0; i <= length - keyLength; ++i) {
        if (!searcher.accepts(i))
            continue;
        const Unit* searched = searcher.searched(i + keyLength);
        if (searched[i] != key[0] || std::memcmp(searched + i, key, sizeof(Unit) * std::size_t(keyLength)) != 0)
            continue;
        result.append(text + rest, text + i).append(repl);
        rest = i + keyLength;
        searcher.restart(rest);
        i = rest - 1;
    }
    result.append(text + rest, text + length);
    return result;
}

}  // namespace TKestrumFuncs::TextRanges
