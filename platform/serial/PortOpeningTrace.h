#pragma once
// Why a port did not open, in the words of a user who asks with ROVANTA_DEBUG
// set, with the system's reason kept: traced as
// "<program>: <port> <meaning>: <call> failed: <message> (<number>)", such as
// "rovanta: COM3 (/dev/ttyUSB0) is in use by another program: flock failed:
// Resource temporarily unavailable (11)".
#include <string>
#include <system_error>

namespace platform {

// What the system's reason for a failed opening means to the user: "has no
// device", "is in use by another program", "is not yours to open", "is no
// serial device", else "cannot be opened".
std::string openingFailureMeaning(const std::error_code& error);

void traceFailedOpening(const std::string& port, const std::string& call, const std::error_code& error);

}  // namespace platform
