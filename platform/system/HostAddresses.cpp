/*
 * Wraps gethostname and an IPv4-only getaddrinfo, turning the resolver's entries into dotted texts
 * without repeats.
 */
#include "platform/system/HostAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> localHostName()
{
    char name[1024] = {};
    // Passing one byte less than the buffer keeps the zeroed last byte, so the name stays
    // terminated even when gethostname cuts it short.
    if (gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    return std::string(name);
}

std::vector<std::string> ipv4Addresses(const std::string& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* list = nullptr;
    std::vector<std::string> texts;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &list) != 0)
        return texts;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        // The AF_INET hint makes every ai_addr a sockaddr_in.
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            continue;
        // A linear search keeps first-seen order and drops an address that several entries repeat.
        if (std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.emplace_back(text);
    }
    freeaddrinfo(list);
    return texts;
}

}  // namespace platform
