#pragma once
// The sockets library's IPv4 address conversion.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The four octets, first octet first, of an IPv4 address text in the
// classic dotted forms (one to four parts, decimal, octal or hexadecimal).
// None when the text is no address or is the broadcast address
// 255.255.255.255, which the classic conversion cannot tell from an error.
std::optional<std::array<std::uint8_t, 4>> InetAddr(std::string_view text);

}  // namespace platform
