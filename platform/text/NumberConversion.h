#pragma once
// The class library's text-to-number conversion.
#include <string_view>

namespace platform {

// The decimal value of text (leading blanks, an optional sign, then digits
// only). Anything else, or a value beyond int, throws Exception with the
// class library's message, which the application's exception display shows.
int StrToInt(std::string_view text);

}  // namespace platform
