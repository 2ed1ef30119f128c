#pragma once
// One character of an 8-bit code page seen as a Unicode code point, and back.
#include <cstdint>
#include <optional>
#include <string>

struct UConverter;

namespace platform {

// The code point of the 1 or 2 bytes at bytes; none when they are not
// exactly one character of the converter's code page.
std::optional<std::int32_t> decodeCharacter(UConverter* converter, const char* bytes, int length);

// The bytes of the code point; none when the code page lacks it.
std::optional<std::string> encodeCharacter(UConverter* converter, std::int32_t codePoint);

}  // namespace platform
