/*
 * Formats a UTF-16 format with the C runtime's vswprintf. The format is converted to wchar_t text
 * and formatted into buffers that double in size, and the result is converted back to UTF-16. Each
 * conversion takes two ICU passes, one to measure and one to write.
 */
#include "platform/text/WideFormat.h"

#include <unicode/ustring.h>

#include <cwchar>

namespace platform {
namespace {

// The formatter reports a rejected format and a full buffer alike, so the
// buffer grows only up to a bound.
constexpr std::size_t largestOutput = std::size_t(1) << 26;

std::optional<std::wstring> toRuntimeWide(const char16_t* text)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToWCS(nullptr, 0, &length, text, -1, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::wstring wide(std::size_t(length), L'\0');
    status = U_ZERO_ERROR;
    // length + 1 leaves room for the NUL that u_strToWCS appends, and std::wstring keeps that slot
    // past size().
    u_strToWCS(wide.data(), length + 1, nullptr, text, -1, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return wide;
}

std::optional<std::u16string> fromRuntimeWide(const std::wstring& wide)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromWCS(nullptr, 0, &length, wide.c_str(), int32_t(wide.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::u16string text(std::size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromWCS(text.data(), length + 1, nullptr, wide.c_str(), int32_t(wide.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::u16string> formatWide(const char16_t* fmt, va_list args)
{
    if (!fmt)
        return std::nullopt;
    const std::optional<std::wstring> format = toRuntimeWide(fmt);
    if (!format)
        return std::nullopt;
    // Buffers run 64, 128, and so on up to 2^26 wide characters. A format that still fails at that
    // size gives none.
    for (std::size_t size = 64; size <= largestOutput; size *= 2) {
        std::wstring out(size, L'\0');
        va_list attempt;
        // vswprintf consumes its va_list, so each attempt uses a fresh copy and args stays usable
        // for the next size.
        va_copy(attempt, args);
        const int written = std::vswprintf(out.data(), size, format->c_str(), attempt);
        va_end(attempt);
        if (written >= 0) {
            out.resize(std::size_t(written));
            return fromRuntimeWide(out);
        }
    }
    return std::nullopt;
}

}  // namespace platform
