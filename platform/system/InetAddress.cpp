#include "platform/system/InetAddress.h"

#include <arpa/inet.h>
#include <string>

namespace platform {

std::optional<std::array<std::uint8_t, 4>> InetAddr(std::string_view text)
{
    // The classic conversion stops at the first blank (or NUL) and ignores
    // the rest; a text with anything after the address is no address here.
    if (text.find_first_of(std::string_view(" \t\r\n\v\f\0", 7)) != std::string_view::npos)
        return std::nullopt;
    in_addr address{};
    if (inet_aton(std::string(text).c_str(), &address) == 0 || address.s_addr == INADDR_NONE)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
    return std::array<std::uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace platform
