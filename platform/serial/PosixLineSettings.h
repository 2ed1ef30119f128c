#pragma once
// Line settings for a terminal: raw bytes, any baud rate the driver accepts
// (not only the standard ones), byte size 5-8, parity none, odd, even, mark
// or space, one or two stop bits, RTS/CTS and Xon/Xoff.
#include "platform/serial/SerialTypes.h"

#include <cstdint>
#include <optional>
#include <system_error>

namespace platform {

// The terminal's mode flags and speed for a DCB.
struct TerminalLine {
    std::uint32_t iflag, oflag, cflag, lflag;
    std::uint32_t baud;
    char xon, xoff;
};

// Nothing when the DCB asks for what no line can do.
std::optional<TerminalLine> terminalLineFor(const DCB& dcb);

// invalid_argument when the settings are invalid, the system's error when
// the driver refuses them.
std::error_code applyLineSettings(int fd, const DCB& dcb);

}  // namespace platform
