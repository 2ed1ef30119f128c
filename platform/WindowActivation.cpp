/*
 * Keeps a process-wide map from window numbers to raiser callbacks under one mutex. Activation
 * requests between instances travel over a Unix stream socket whose abstract address comes from a
 * shared block's name and the user id. A requester connects, checks the peer's uid, sends the
 * number as four little-endian bytes and waits for one answer byte. The listener, served whenever
 * its socket is readable, checks the uid, reads the four bytes with a short timeout, looks up the
 * number and runs the raiser. Only one socket can bind an address, so only one instance listens
 * per block.
 */
#include "platform/WindowActivation.h"

#include "platform/SharedMemory.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A request is the window's number, 4 bytes little-endian; the answer one
// byte, 1 when the window was raised.
constexpr std::uint8_t Raised = 1;
constexpr std::uint8_t Refused = 0;
// The requester waits up to 3 s because the raise runs on the listener's GUI thread. The listener
// waits only 0.5 s per read for request bytes, so a silent peer cannot hold it long.
constexpr int AnswerWaitMs = 3000;
constexpr int RequestWaitMs = 500;

std::mutex raisersMutex;
std::map<std::uint32_t, WindowRaiser> raisers;
std::uint32_t lastWindowNumber = 0;

std::uint64_t fnv1a(const std::string& text)
{
    // Xors in each byte, then multiplies, so the same object name gives the same 64-bit value in
    // every process, letting both sides derive one address.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

// Block names may be longer than a socket address holds, so the channel
// carries a hash of the block's object name, beside the user's id.
bool channelAddress(const char* blockName, sockaddr_un& address, socklen_t& length)
{
    const std::string objectName = sharedMemoryObjectName(blockName);
    if (objectName.empty())
        return false;
    char name[64];
    // The 15-character prefix, at most ten uid digits, a dash and sixteen hex digits make at most
    // 42 bytes, so the name fits the buffer and sun_path.
    const int n = std::snprintf(name, sizeof name, "rovanta-window-%u-%016llx", unsigned(::getuid()),
                                static_cast<unsigned long long>(fnv1a(objectName)));
    address = {};
    address.sun_family = AF_UNIX;
    // An abstract address: it starts with a NUL and vanishes with its socket.
    std::memcpy(address.sun_path + 1, name, n);
    // The length counts the leading NUL and the name but no terminator, because an abstract name
    // is taken byte for byte up to the given length.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return true;
}

bool sameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the uid of the process at the other end. Both sides check it, since an
    // abstract address has no file permissions to limit who connects.
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool waitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    // Retries when a signal interrupts poll; each retry restarts the full timeout.
    while ((n = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

bool sendAll(int socket, const void* data, std::size_t size)
{
    return ::send(socket, data, size, MSG_NOSIGNAL) == ssize_t(size);
}

bool receiveRequest(int socket, std::uint32_t& window)
{
    std::uint8_t bytes[4];
    std::size_t got = 0;
    // The four bytes may arrive in pieces, and each piece gets its own RequestWaitMs wait. A
    // timeout leaves got short of four, so the request fails.
    while (got < sizeof bytes && waitReadable(socket, RequestWaitMs)) {
        const ssize_t n = ::recv(socket, bytes + got, sizeof bytes - got, 0);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    window = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
             std::uint32_t(bytes[3]) << 24;
    return got == sizeof bytes;
}

}  // namespace

std::uint32_t registerWindowRaiser(WindowRaiser raise)
{
    const std::lock_guard lock(raisersMutex);
    // Skips 0, which requestWindowActivation rejects, and any number still in use after the
    // counter wraps.
    do
        ++lastWindowNumber;
    while (lastWindowNumber == 0 || raisers.count(lastWindowNumber) != 0);
    raisers[lastWindowNumber] = std::move(raise);
    return lastWindowNumber;
}

void unregisterWindowRaiser(std::uint32_t window)
{
    const std::lock_guard lock(raisersMutex);
    raisers.erase(window);
}

bool raiseWindow(std::uint32_t window)
{
    WindowRaiser raise;
    {
        const std::lock_guard lock(raisersMutex);
        const auto found = raisers.find(window);
        if (found == raisers.end())
            return false;
        // The raiser is copied and called after the lock is released, so it may register or
        // unregister windows without deadlocking on the non-recursive mutex.
        raise = found->second;
    }
    return raise();
}

bool requestWindowActivation(const char* blockName, std::uint32_t window)
{
    sockaddr_un address;
    socklen_t length;
    if (window == 0 || !channelAddress(blockName, address, length))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const std::uint8_t request[4] = {std::uint8_t(window), std::uint8_t(window >> 8), std::uint8_t(window >> 16),
                                     std::uint8_t(window >> 24)};
    std::uint8_t answer = Refused;
    // Each step runs only if the one before succeeded; any failure leaves answer as Refused.
    const bool answered = ::connect(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                          sameUser(socket) && sendAll(socket, request, sizeof request) &&
                          waitReadable(socket, AnswerWaitMs) && ::recv(socket, &answer, 1, 0) == 1;
    ::close(socket);
    return answered && answer == Raised;
}

int listenForWindowActivation(const char* blockName)
{
    sockaddr_un address;
    socklen_t length;
    if (!channelAddress(blockName, address, length))
        return -1;
    // Non-blocking, so accept4 in serveWindowActivation returns at once when no request is
    // waiting; accepted sockets do not inherit the flag.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    // bind fails while another instance holds the address, and that failure is how a second
    // listener is turned away.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 8) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

void serveWindowActivation(int listener)
{
    const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    std::uint32_t window = 0;
    if (sameUser(socket) && receiveRequest(socket, window)) {
        const std::uint8_t answer = raiseWindow(window) ? Raised : Refused;
        sendAll(socket, &answer, 1);
    }
    ::close(socket);
}

}  // namespace platform
