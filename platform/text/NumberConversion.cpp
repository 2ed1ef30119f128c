/*
 * Parses a decimal int after skipping leading spaces and one plus sign, and throws Exception
 * quoting the whole text when nothing is parsed or anything is left over.
 */
#include "platform/text/NumberConversion.h"

#include "platform/text/Exception.h"

#include <charconv>
#include <string>

namespace platform {

int StrToInt(std::string_view text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // Only the space character counts as a blank here; a leading tab makes the text invalid.
    while (first != last && *first == ' ')
        ++first;
    if (first != last && *first == '+')
        ++first;
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (first == last || error != std::errc() || end != last)
        throw Exception("'" + std::string(text) + "' is not a valid integer value");
    return number;
}

}  // namespace platform
