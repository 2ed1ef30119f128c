#pragma once
// The class library's text-to-number conversion.
#include "platform/AnsiString.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The decimal value of text: leading blanks, an optional sign, then digits
// to the end. Anything else, or a value beyond 32 bits, throws Exception
// naming the text, as the class library's conversion error does.
std::int32_t StrToInt(std::string_view text);

}  // namespace platform
