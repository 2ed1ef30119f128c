/*
 * Converts one character between a code page's bytes and a Unicode code point through an ICU
 * converter. The STOP callbacks are installed first, so an unmapped byte or code point fails
 * instead of being substituted. Every failure comes back as an empty optional.
 */
#include "platform/text/SingleCharacter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

namespace platform {

std::optional<std::int32_t> decodeCharacter(UConverter* converter, const char* bytes, int length)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char16_t units[4] = {};
    const int count = ucnv_toUChars(converter, units, 4, bytes, length, &status);
    if (U_FAILURE(status) || count == 0)
        return std::nullopt;
    int offset = 0;
    UChar32 codePoint = 0;
    U16_NEXT(units, offset, count, codePoint);
    // Units left over mean the bytes held more than one character, such as two single-byte
    // letters.
    if (offset != count)
        return std::nullopt;
    return codePoint;
}

std::optional<std::string> encodeCharacter(UConverter* converter, std::int32_t codePoint)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    char16_t units[2] = {};
    int count = 0;
    UBool error = false;
    // A supplementary code point takes two units. A value above 0x10FFFF, or a negative one, sets
    // error.
    U16_APPEND(units, count, 2, codePoint, error);
    if (error)
        return std::nullopt;
    char bytes[8] = {};
    const int length = ucnv_fromUChars(converter, bytes, sizeof bytes, units, count, &status);
    if (U_FAILURE(status) || length == 0)
        return std::nullopt;
    return std::string(bytes, std::size_t(length));
}

}  // namespace platform
