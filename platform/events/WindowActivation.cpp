#include "platform/events/WindowActivation.h"

#include "platform/system/SharedMemory.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A request is the window's number, 4 bytes little-endian; the answer one
// byte, 1 when the window was raised.
constexpr std::uint8_t RaisedByte = 1;
constexpr std::uint8_t RefusedByte = 0;
constexpr int AnswerWaitMs = 3000;
constexpr int RequestWaitMs = 500;

std::mutex raisersMutex;
std::map<std::uint32_t, WindowRaiser> raisers;
std::uint32_t lastWindowNumber = 0;

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

// The folder of this user's channels: "rovanta" in the user's runtime
// folder, else "rovanta-<uid>" in the temporary folder.
std::string channelFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/rovanta";
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    return base + "/rovanta-" + std::to_string(::geteuid());
}

// Block names may be longer than a socket address holds, so the channel's
// socket file is named by a hash of the block's object name. Empty for a name
// that cannot be a block's, or a path too long for a socket address.
std::string channelPath(const char* blockName)
{
    const std::string objectName = sharedMemoryObjectName(blockName);
    if (objectName.empty())
        return {};
    char name[32];
    std::snprintf(name, sizeof name, "/window-%016llx", static_cast<unsigned long long>(fnv1a(objectName)));
    const std::string path = channelFolder() + name;
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

bool channelAddress(const std::string& path, sockaddr_un& address, socklen_t& length)
{
    if (path.empty())
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// Opens the folder when it is this user's own and closed to everyone else:
// in a folder that another user made, or may write to, someone else's
// listener could stand in for ours. -1 otherwise, with errno EACCES for a
// folder that is not ours.
int openPrivateFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// A listener that has not taken its callers yet counts as one: its socket
// refuses no more than a full queue.
bool someoneListens(const sockaddr_un& address, socklen_t length)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const bool listening = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
                           errno == EAGAIN;
    ::close(probe);
    return listening;
}

bool bindAndListen(int listener, const sockaddr_un& address, socklen_t length)
{
    return ::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(listener, 8) == 0;
}

// With the channel folder locked, so that two instances never both find the
// socket file stale: the file of a listener that ended is replaced.
bool takeChannel(int listener, const std::string& path, const sockaddr_un& address, socklen_t length)
{
    if (bindAndListen(listener, address, length))
        return true;
    if (errno != EADDRINUSE || someoneListens(address, length))
        return false;
    return ::unlink(path.c_str()) == 0 && bindAndListen(listener, address, length);
}

bool sameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool waitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int n;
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

// A missing socket file, or one that nobody listens on yet, is a listener
// still to come.
bool listenerStillToCome(int connectError)
{
    return connectError == ENOENT || connectError == ECONNREFUSED || connectError == EAGAIN;
}

ActivationAnswer askListener(int socket, const sockaddr_un& address, socklen_t length, std::uint32_t window)
{
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return listenerStillToCome(errno) ? ActivationAnswer::NobodyListens : ActivationAnswer::Refused;
    const std::uint8_t request[4] = {std::uint8_t(window), std::uint8_t(window >> 8), std::uint8_t(window >> 16),
                                     std::uint8_t(window >> 24)};
    std::uint8_t answer = RefusedByte;
    const bool answered = sameUser(socket) && sendAll(socket, request, sizeof request) &&
                          waitReadable(socket, AnswerWaitMs) && ::recv(socket, &answer, 1, 0) == 1;
    return answered && answer == RaisedByte ? ActivationAnswer::Raised : ActivationAnswer::Refused;
}

}  // namespace

std::uint32_t registerWindowRaiser(WindowRaiser raise)
{
    const std::lock_guard lock(raisersMutex);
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
        raise = found->second;
    }
    return raise();
}

ActivationAnswer requestWindowActivation(const char* blockName, std::uint32_t window)
{
    const std::string path = channelPath(blockName);
    sockaddr_un address;
    socklen_t length;
    if (window == 0 || !channelAddress(path, address, length))
        return ActivationAnswer::Refused;
    // The first listener makes the folder.
    const int folder = openPrivateFolder(folderOf(path));
    if (folder < 0)
        return errno == ENOENT ? ActivationAnswer::NobodyListens : ActivationAnswer::Refused;
    ::close(folder);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return ActivationAnswer::Refused;
    const ActivationAnswer answer = askListener(socket, address, length, window);
    ::close(socket);
    return answer;
}

int listenForWindowActivation(const char* blockName)
{
    const std::string path = channelPath(blockName);
    sockaddr_un address;
    socklen_t length;
    if (!channelAddress(path, address, length))
        return -1;
    // A folder that is there already is checked like a new one.
    ::mkdir(folderOf(path).c_str(), 0700);
    const int folder = openPrivateFolder(folderOf(path));
    if (folder < 0)
        return -1;
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener >= 0 && (::flock(folder, LOCK_EX) != 0 || !takeChannel(listener, path, address, length))) {
        ::close(listener);
        listener = -1;
    }
    // Closing the folder unlocks it.
    ::close(folder);
    return listener;
}

void serveWindowActivation(int listener)
{
    const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    std::uint32_t window = 0;
    if (sameUser(socket) && receiveRequest(socket, window)) {
        const std::uint8_t answer = raiseWindow(window) ? RaisedByte : RefusedByte;
        sendAll(socket, &answer, 1);
    }
    ::close(socket);
}

}  // namespace platform
