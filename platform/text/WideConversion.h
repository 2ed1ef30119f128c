#pragma once
// Conversion between the 8-bit text of a numbered code page (0: the system's
// ANSI code page) and UTF-16.
//
// A length of -1 takes the text up to and including its NUL; otherwise
// exactly length units are read and no NUL is added. With no output buffer
// (null or size 0) the call returns the size the output needs. The result is
// the number of units written, or 0 for a null or empty text, a negative
// length or size, an unknown code page, or an output buffer too small.
#include <cstdint>

namespace platform {

int multiByteToWide(std::uint32_t codePage, const char* text, int length, char16_t* out,
                    int outSize);

// A character the code page lacks becomes the code page's default character.
int wideToMultiByte(std::uint32_t codePage, const char16_t* text, int length, char* out,
                    int outSize);

}  // namespace platform
