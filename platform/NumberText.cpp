/*
 * Parses a 32-bit integer by accumulating its digits in 64 bits. Any bad input throws the class
 * library's conversion error, which quotes the text and adds a GBK message.
 */
#include "platform/NumberText.h"

#include "platform/Exception.h"
#include "platform/TextCodec.h"

#include <limits>

namespace platform {

std::int32_t StrToInt(std::string_view text)
{
    const auto fail = [&] { throw Exception("'" + AnsiString(text) + "'" + gbk(" 不是有效的整数")); };
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        fail();
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    if (at == text.size())
        fail();
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            fail();
        value = value * 10 + (text[at] - '0');
        // The limit is 2147483648, one above the int32 maximum, so "-2147483648" passes here; the
        // check after negation rejects that magnitude only when it is positive.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        fail();
    return static_cast<std::int32_t>(value);
}

}  // namespace platform
