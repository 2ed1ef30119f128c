#include "platform/LongPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens the directories of the path's head in turn; returns the last one.
int openDirectoryChain(const std::string& path, std::size_t end)
{
    int dir = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (dir >= 0 && start < end) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos || slash > end)
            slash = end;
        if (slash > start) {
            const int next = ::openat(dir, path.substr(start, slash - start).c_str(),
                                      O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int error = errno;
            ::close(dir);
            errno = error;
            dir = next;
        }
        start = slash + 1;
    }
    return dir;
}

}  // namespace

int openLongPath(const std::string& path, int flags, unsigned mode)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos)
        return -1;
    const int dir = openDirectoryChain(path, lastSlash);
    if (dir < 0)
        return -1;
    const int file = ::openat(dir, path.substr(lastSlash + 1).c_str(), flags | O_CLOEXEC, mode);
    const int error = errno;
    ::close(dir);
    errno = error;
    return file;
}

bool fileExists(const std::string& path)
{
    const int fd = openLongPath(path, O_PATH);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace platform
