#pragma once
// The collation behind every comparison of the library's strings: a compare
// value of a against b, negative, 0 or positive, of which only the sign
// counts, by one of the sort types of TKestrumChineseSortType. A null text
// counts as empty.
//
// Strokes, bopomofo and pinyin give each code unit a key: an ideograph
// 0x10000 plus its stroke count or the row of its first reading, so that it
// sorts after every other character; any other unit itself. The first
// differing keys decide; a text that is a key-equal prefix of the other sorts
// first. The locale orders return -1, 0 or 1, or -2 when the platform has no
// collation to offer.
#include "base/text/TKestrumChineseSortType.h"

namespace TKestrumFuncs {

int _kcs_wcscmp(const char16_t* a, const char16_t* b, TKestrumChineseSortType t);
// The same with letter case ignored: the locale orders compare case-blind,
// the others upper-case each non-ideograph unit before taking its key.
int _kcs_wcsicmp(const char16_t* a, const char16_t* b, TKestrumChineseSortType t);

}  // namespace TKestrumFuncs
