#pragma once
// The local host's name and the IPv4 addresses the resolver gives a name.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Nothing when the system cannot say.
std::optional<std::string> localHostName();

// Dotted IPv4 texts of the name, in the resolver's order, each once; empty
// when the name does not resolve.
std::vector<std::string> ipv4Addresses(const std::string& hostName);

}  // namespace platform
