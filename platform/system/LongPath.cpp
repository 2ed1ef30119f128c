#include "platform/system/LongPath.h"

#include "platform/system/TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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

// Gives the new file its mode and content and puts them on the disk before
// it takes the name, so that after a crash the name holds either the old
// content or the whole new one.
bool fillTemporary(int fd, std::string_view content, unsigned mode)
{
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

// Sets the mode the new content takes: an existing regular file's own, else
// newFileMode (a link there is replaced, not followed, so its target's mode
// is none of ours). False, with errno, when the existing file may not be
// written.
bool modeForReplacement(int dir, const std::string& name, unsigned newFileMode, unsigned& mode)
{
    struct stat existing {};
    if (::fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(existing.st_mode)) {
        mode = newFileMode;
        return true;
    }
    mode = existing.st_mode & 07777;
    return ::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether the path opens with the flags; true too when the system cannot
// tell.
bool existsOpening(const std::string& path, int flags)
{
    const int fd = openLongPath(path, flags);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != ENOENT && errno != ENOTDIR;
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

int replaceFileContent(const std::string& path, std::string_view content, unsigned newFileMode)
{
    const std::size_t lastSlash = path.rfind('/');
    const int dir = lastSlash == std::string::npos ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                                   : openDirectoryChain(path, lastSlash);
    if (dir < 0)
        return -1;
    const std::string name = path.substr(lastSlash + 1);
    unsigned mode = 0;
    std::string temp;
    const int fd = modeForReplacement(dir, name, newFileMode, mode) ? createTemporaryFile(dir, name, temp, 0600) : -1;
    const bool replaced = fd >= 0 && fillTemporary(fd, content, mode) &&
                          ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    const int error = errno;
    if (fd >= 0 && !replaced)
        ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    errno = error;
    return replaced ? 0 : -1;
}

bool fileExists(const std::string& path)
{
    return existsOpening(path, O_PATH);
}

bool nameExists(const std::string& path)
{
    return existsOpening(path, O_PATH | O_NOFOLLOW);
}

}  // namespace platform
