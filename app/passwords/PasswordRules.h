#pragma once
// The two passwords the receiver keeps: the remote-connection password a
// handheld controller logs in with, sent as its MD5 digest (type IC), and
// the WiFi password (type GY). Passwords are GBK bytes as typed.
#include "platform/text/AnsiString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PasswordRules {

// Why the remote-connection password cannot be sent (UTF-8), checked in
// order: empty, unlike its confirmation, a character other than an ASCII
// letter or digit. None when it can.
std::optional<std::string> RemotePasswordRefusal(std::string_view password, std::string_view confirmation);

// The 32 lower-case hexadecimal characters of the MD5 digest of password.
AnsiString Md5Hex(std::string_view password);
// "$$IC" with the digest's hexadecimal text as its data (41 bytes).
AnsiString RemotePasswordFrame(std::string_view password);

// Why the WiFi password cannot be sent: empty, or outside 8-30 bytes.
std::optional<std::string> WifiPasswordRefusal(std::string_view password);
// "$$GY": the receiver's factory password in the old-password field, the
// new one in the next (69 bytes).
AnsiString WifiPasswordFrame(std::string_view password);
// The WiFi answer within a piece read while waiting: "$$GY" with a data
// length of 1 and its status byte, from the answer's head on. A whole reply
// holds it only at its very start; the rest of a package anywhere, such as
// behind the tail of a line that began in an earlier package. Nothing when
// the piece holds none.
std::optional<std::string_view> WifiAnswerIn(std::string_view piece, bool whole);
// The message for the answer's status byte; none for a status it does not
// name.
std::optional<std::string> WifiStatusMessage(std::uint8_t status);

}  // namespace PasswordRules
