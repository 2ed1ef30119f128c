/*
 * Maps letter case in place for counted 8-bit or 16-bit text through ICU's u_toupper and
 * u_tolower. Byte text goes through a converter for the code page: each single byte is decoded,
 * mapped and encoded back, while a lead byte and the byte after it are skipped. With no valid
 * converter, only bytes below 0x80 change.
 */
#include "platform/CaseMapping.h"

#include "platform/CodePageConverter.h"
#include "platform/CodePageInfo.h"
#include "platform/SingleCharacter.h"

#include <unicode/uchar.h>

namespace platform {
namespace {

using CaseMap = UChar32 (*)(UChar32);

char mapAscii(char byte, CaseMap map)
{
    const auto value = static_cast<unsigned char>(byte);
    // Bytes of 0x80 and above are left alone, since their meaning depends on the code page.
    return value < 0x80 ? char(map(value)) : byte;
}

// The byte of the other case, when the code page holds it as one byte.
char mapSingleByte(UConverter* converter, char byte, CaseMap map)
{
    const std::optional<std::int32_t> codePoint = decodeCharacter(converter, &byte, 1);
    if (!codePoint)
        return byte;
    const std::optional<std::string> mapped = encodeCharacter(converter, map(*codePoint));
    // A result that does not encode, or that needs more than one byte, keeps the original byte, so
    // the length never changes.
    return mapped && mapped->size() == 1 ? (*mapped)[0] : byte;
}

void mapCase(char* text, int length, std::uint32_t codePage, CaseMap map)
{
    if (!text || length <= 0)
        return;
    const CodePageConverter converter(resolveCodePage(codePage));
    if (!converter.valid()) {
        for (int i = 0; i < length; ++i)
            text[i] = mapAscii(text[i], map);
        return;
    }
    const CodePageInfo info = codePageInfoOf(converter);
    for (int i = 0; i < length; ++i) {
        if (isLeadByte(info, static_cast<unsigned char>(text[i])))
            ++i;
        else
            text[i] = mapSingleByte(converter.get(), text[i], map);
    }
}

char16_t mapUnit(char16_t unit, CaseMap map)
{
    const UChar32 mapped = map(unit);
    // A mapping outside the 16-bit range keeps the unit as it was.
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
    mapCase(text, length, codePage, u_toupper);
}

void lowerCaseBytes(char* text, int length, std::uint32_t codePage)
{
    mapCase(text, length, codePage, u_tolower);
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
