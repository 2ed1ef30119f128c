#pragma once
// Case mapping of a counted 8-bit text in place, under a numbered code page
// (0: the system's ANSI code page). The length never changes: double-byte
// characters are left as they are, and a single byte whose other case the
// code page lacks stays.
#include <cstdint>

namespace platform {

void upperCaseBytes(char* text, int length, std::uint32_t codePage);
void lowerCaseBytes(char* text, int length, std::uint32_t codePage);

}  // namespace platform
