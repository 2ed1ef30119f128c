/*
 * Converts between UTF-8 and a numbered code page through ICU. CodePageConverter handles the
 * code-page side, and a UTF-8 converter is opened for each call. Both directions go through
 * transcode, and every failure yields an empty string instead of an error.
 */
#include "platform/TextCodec.h"

#include "platform/CodePageConverter.h"

#include <unicode/ucnv.h>

namespace platform {
namespace {

std::string transcode(UConverter* to, UConverter* from, std::string_view text)
{
    if (text.empty())
        return {};
    // Four output bytes per input byte plus 8 bounds the output. The whole conversion is one call
    // with flush set, so any error, overflow included, returns an empty string.
    std::string out(text.size() * 4 + 8, '\0');
    char* target = out.data();
    const char* source = text.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, text.data() + text.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(std::size_t(target - out.data()));
    return out;
}

}  // namespace

std::string utf8ToCodePage(std::string_view utf8, std::uint32_t codePage)
{
    CodePageConverter target(codePage);
    if (!target.valid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* source = ucnv_open("UTF-8", &status);
    if (U_FAILURE(status))
        return {};
    std::string out = transcode(target.get(), source, utf8);
    ucnv_close(source);
    return out;
}

std::string codePageToUtf8(std::string_view bytes, std::uint32_t codePage)
{
    CodePageConverter source(codePage);
    if (!source.valid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* target = ucnv_open("UTF-8", &status);
    if (U_FAILURE(status))
        return {};
    std::string out = transcode(target, source.get(), bytes);
    ucnv_close(target);
    return out;
}

}  // namespace platform
