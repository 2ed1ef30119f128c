#pragma once
// The buffer and locale handling the 8-bit and the UTF-16 string share,
// written once for both: String is TKestrumString or TKestrumWideString, Unit
// its code unit.
#include "base/text/TStringLocale.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace TKestrumFuncs::Storage {

// A buffer of exactly max(n, 1) units; the same size keeps the text.
template <typename Unit>
void allocExactly(Unit*& buf, int& bufSize, int n)
{
    const int size = n >= 2 ? n : 1;
    if (size == bufSize)
        return;
    Unit* fresh = new Unit[std::size_t(size)];
    delete[] buf;
    buf = fresh;
    bufSize = size;
}

// Null or _SysLocale: back to _SysLocale, freeing an owned copy; otherwise
// the string's own copy of *loc, made or refilled in place.
inline void setLocale(TStringLocale*& locale, const TStringLocale* loc)
{
    if (!loc || loc == &_SysLocale) {
        if (locale != &_SysLocale)
            delete locale;
        locale = &_SysLocale;
    } else if (locale == &_SysLocale) {
        locale = new TStringLocale(*loc);
    } else {
        *locale = *loc;
    }
}

// The length units at units, NUL-ended, through the string's AllocBuf; they
// may lie in the string's own buffer.
template <typename String, typename Unit>
void assignUnits(String& s, const Unit* units, int length)
{
    if (units >= s.Buf && units < s.Buf + s.BufSize) {
        const std::basic_string<Unit> copy(units, std::size_t(length));
        assignUnits(s, copy.c_str(), length);
        return;
    }
    s.AllocBuf(length + 1);
    std::memmove(s.Buf, units, sizeof(Unit) * std::size_t(length));
    s.Buf[length] = Unit(0);
}

// left's locale, its units followed by those of right, in an exact buffer.
template <typename String>
String concatenate(const String& left, int leftLength, const String& right, int rightLength)
{
    using Unit = std::remove_reference_t<decltype(*left.Buf)>;
    String result;
    result.SetLocale(left.Locale);
    result.AllocBuf(leftLength + rightLength + 1);
    std::memcpy(result.Buf, left.Buf, sizeof(Unit) * std::size_t(leftLength));
    std::memcpy(result.Buf + leftLength, right.Buf, sizeof(Unit) * (std::size_t(rightLength) + 1));
    return result;
}

}  // namespace TKestrumFuncs::Storage
