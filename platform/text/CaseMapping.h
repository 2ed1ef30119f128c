#pragma once
// Case mapping of a counted 8-bit text in place, under a numbered code page
// (0: the system's ANSI code page). The length never changes: double-byte
// characters are left as they are, and a single byte whose other case the
// code page lacks stays.
#include <cstdint>

namespace platform {

void upperCaseBytes(char* text, int length, std::uint32_t codePage);
void lowerCaseBytes(char* text, int length, std::uint32_t codePage);

// Case mapping of UTF-16 code units one by one, so the length never changes:
// a surrogate, and a unit whose other case is not one BMP unit, stays.
char16_t upperCaseNonAsciiUnit(char16_t unit);
// Inline for ASCII, the common case of a case-blind sort.
inline char16_t upperCaseUnit(char16_t unit)
{
    if (unit >= 0x80)
        return upperCaseNonAsciiUnit(unit);
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}
void upperCaseUnits(char16_t* text, int length);
void lowerCaseUnits(char16_t* text, int length);

}  // namespace platform
