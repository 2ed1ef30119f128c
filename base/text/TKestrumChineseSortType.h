#pragma once
// How the wide comparisons order two texts: the SortType byte of a
// TStringLocale holds one of these.
#include <cstdint>

namespace TKestrumFuncs {

enum TKestrumChineseSortType : std::uint8_t {
    // Plain code-unit order; so is any value above cstPinyin.
    cstCodeUnit = 0,
    // The platform's collation of the system's default locale.
    cstSystemLocale = 1,
    // The platform's collation of the user's default locale.
    cstUserLocale = 2,
    // Ideographs by stroke count after every other character, which go by
    // code unit; likewise the next two by first bopomofo and pinyin reading.
    cstStrokes = 3,
    cstBopomofo = 4,
    cstPinyin = 5,
};

}  // namespace TKestrumFuncs
