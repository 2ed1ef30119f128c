/*
 * Converts whole texts between UTF-8 and a numbered code page. Each call opens both ICU converters
 * and runs one ucnv_convertEx pass between them. The direction only swaps which converter is the
 * source and which the target. Any failure, including an unknown code page, gives the empty text.
 */
#include "platform/text/TextCodec.h"

#include "platform/text/CodePageConverter.h"

#include <unicode/ucnv.h>

#include <memory>

namespace platform {
namespace {

std::string transcode(UConverter* to, UConverter* from, std::string_view text)
{
    if (text.empty())
        return {};
    // Four output bytes per input byte, plus 8, leave room for the expansion. If the room runs
    // out, convertEx reports an overflow and the result is empty.
    std::string out(text.size() * 4 + 8, '\0');
    char* target = out.data();
    const char* source = text.data();
    UErrorCode status = U_ZERO_ERROR;
    // The two true flags reset both converters and mark this as the whole input, so no state
    // carries over between calls.
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, text.data() + text.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(std::size_t(target - out.data()));
    return out;
}

enum class Direction { ToCodePage, ToUtf8 };

std::string convertWithUtf8(std::uint32_t codePage, std::string_view text, Direction direction)
{
    CodePageConverter codePageConverter(codePage);
    if (!codePageConverter.valid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> utf8(ucnv_open("UTF-8", &status), &ucnv_close);
    if (U_FAILURE(status))
        return {};
    return direction == Direction::ToCodePage ? transcode(codePageConverter.get(), utf8.get(), text)
                                              : transcode(utf8.get(), codePageConverter.get(), text);
}

}  // namespace

std::string utf8ToCodePage(std::string_view utf8, std::uint32_t codePage)
{
    return convertWithUtf8(codePage, utf8, Direction::ToCodePage);
}

std::string codePageToUtf8(std::string_view bytes, std::uint32_t codePage)
{
    return convertWithUtf8(codePage, bytes, Direction::ToUtf8);
}

}  // namespace platform
