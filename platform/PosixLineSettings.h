#pragma once
// Applies line settings to an open terminal: raw bytes, any baud rate the
// driver accepts (not only the standard ones), byte size 5-8, parity none,
// odd, even, mark or space, one or two stop bits, RTS/CTS and Xon/Xoff.
#include "platform/SerialTypes.h"

namespace platform {

// False when the settings are invalid or the driver refuses them.
bool applyLineSettings(int fd, const DCB& dcb);

}  // namespace platform
