/*
 * Converts between a code page's bytes and UTF-16 after resolving code page 0. Each direction
 * checks its arguments, opens a converter and counts the input units, including the NUL for -1. It
 * then hands a capacity-taking lambda to measureThenConvert, which calls it once without a buffer
 * to learn the size and once more to write.
 */
#include "platform/text/WideConversion.h"

#include "platform/text/CodePageConverter.h"
#include "platform/text/CodePageInfo.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstring>

namespace platform {
namespace {

bool validArguments(const void* text, int length, int outSize)
{
    return text && length >= -1 && length != 0 && outSize >= 0;
}

// Runs convert once to measure and, when there is room, once to write.
template <typename Convert>
int measureThenConvert(Convert convert, int outSize, bool hasOutput)
{
    UErrorCode status = U_ZERO_ERROR;
    // With capacity 0, ICU reports U_BUFFER_OVERFLOW_ERROR along with the full size. That is the
    // expected result of measuring, not a failure.
    const int needed = convert(0, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return 0;
    if (!hasOutput || outSize == 0)
        return needed;
    // A short buffer gives 0 rather than a truncated text. For example, needing 6 units with
    // outSize 5 writes nothing.
    if (needed > outSize)
        return 0;
    status = U_ZERO_ERROR;
    convert(outSize, &status);
    return U_FAILURE(status) ? 0 : needed;
}

}  // namespace

int multiByteToWide(std::uint32_t codePage, const char* text, int length, char16_t* out,
                    int outSize)
{
    if (!validArguments(text, length, outSize))
        return 0;
    const CodePageConverter converter(resolveCodePage(codePage));
    if (!converter.valid())
        return 0;
    // With -1 the NUL is counted, so "ab" gives 3 and the output ends in a NUL as well.
    const int count = length == -1 ? int(std::strlen(text)) + 1 : length;
    return measureThenConvert(
        [&](int capacity, UErrorCode* status) {
            return ucnv_toUChars(converter.get(), capacity ? out : nullptr, capacity, text, count,
                                 status);
        },
        outSize, out != nullptr);
}

int wideToMultiByte(std::uint32_t codePage, const char16_t* text, int length, char* out,
                    int outSize)
{
    if (!validArguments(text, length, outSize))
        return 0;
    const CodePageConverter converter(resolveCodePage(codePage));
    if (!converter.valid())
        return 0;
    const CodePageInfo info = codePageInfoOf(converter);
    UErrorCode status = U_ZERO_ERROR;
    // Only the first byte of DefaultChar becomes the substitute for unmappable characters.
    ucnv_setSubstChars(converter.get(), reinterpret_cast<const char*>(info.DefaultChar), 1,
                       &status);
    const int count = length == -1 ? u_strlen(text) + 1 : length;
    return measureThenConvert(
        [&](int capacity, UErrorCode* status) {
            return ucnv_fromUChars(converter.get(), capacity ? out : nullptr, capacity, text, count,
                                   status);
        },
        outSize, out != nullptr);
}

}  // namespace platform
