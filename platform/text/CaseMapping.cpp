/*
 * Maps the case of byte texts through a ByteCaseMapping built for each call, and of UTF-16 units
 * through ICU's single code point case functions.
 */
#include "platform/text/CaseMapping.h"

#include "platform/text/ByteCaseMapping.h"

#include <unicode/uchar.h>

namespace platform {
namespace {

using CaseMap = UChar32 (*)(UChar32);

char16_t mapUnit(char16_t unit, CaseMap map)
{
    const UChar32 mapped = map(unit);
    // A result beyond the BMP would need two units, so the unit is kept and the length stays the
    // same.
    return mapped <= 0xFFFF ? char16_t(mapped) : unit;
}

void mapUnits(char16_t* text, int length, CaseMap map)
{
    for (int i = 0; text && i < length; ++i)
        text[i] = mapUnit(text[i], map);
}

}  // namespace

void upperCaseBytes(char* text, int length, std::uint32_t codePage)
{
    // Each call opens a converter for the code page; a null text, or a length of 0 or less,
    // changes nothing.
    if (text && length > 0)
        ByteCaseMapping(codePage, ByteCaseMapping::Direction::Upper).mapText(text, length);
}

void lowerCaseBytes(char* text, int length, std::uint32_t codePage)
{
    if (text && length > 0)
        ByteCaseMapping(codePage, ByteCaseMapping::Direction::Lower).mapText(text, length);
}

char16_t upperCaseNonAsciiUnit(char16_t unit)
{
    return mapUnit(unit, u_toupper);
}

void upperCaseUnits(char16_t* text, int length)
{
    mapUnits(text, length, u_toupper);
}

void lowerCaseUnits(char16_t* text, int length)
{
    mapUnits(text, length, u_tolower);
}

}  // namespace platform
