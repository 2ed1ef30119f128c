#pragma once
// The runtime's wide printf-style formatter for UTF-16 texts. The format is
// read as the runtime's wide format: %ls takes the runtime's wide text
// (wchar_t*), %s an 8-bit one.
#include <cstdarg>
#include <optional>
#include <string>

namespace platform {

// The formatted text; none for a null format or one the formatter rejects.
// args is left for the caller to end.
std::optional<std::u16string> formatWide(const char16_t* fmt, va_list args);

}  // namespace platform
