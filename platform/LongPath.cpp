/*
 * Works around ENAMETOOLONG by opening a path's directories one component at a time with openat,
 * then acting on the last component relative to the final directory handle. openLongPath first
 * tries a plain open and walks the path only when that open fails for length. replaceFileContent
 * always walks the path; it writes a hidden temporary beside the file and renames it over the
 * target, so readers see either the old content or the new. Each helper puts errno back after its
 * own close calls, so callers report the first failure.
 */
#include "platform/LongPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens the directories of the path's head in turn; returns the last one.
int openDirectoryChain(const std::string& path, std::size_t end)
{
    // The walk starts at "/" for an absolute path and at the current directory otherwise; O_PATH
    // opens each directory only as a handle for openat.
    int dir = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (dir >= 0 && start < end) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos || slash > end)
            slash = end;
        // Empty components from repeated slashes, as in "a//b", are skipped.
        if (slash > start) {
            const int next = ::openat(dir, path.substr(start, slash - start).c_str(),
                                      O_PATH | O_DIRECTORY | O_CLOEXEC);
            // close may change errno, so the openat error is kept and restored; on failure dir
            // becomes -1, which ends the loop.
            const int error = errno;
            ::close(dir);
            errno = error;
            dir = next;
        }
        start = slash + 1;
    }
    return dir;
}

bool writeAll(int fd, std::string_view content)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that makes no progress is reported as EIO, so the caller still gets a
            // meaningful errno.
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// Writes the content into the directory's file temp with the given mode.
bool writeTemporary(int dir, const std::string& temp, std::string_view content, unsigned mode)
{
    // The file is created as 0600 and only then given the wanted mode by fchmod. It is therefore
    // private while empty, and its final mode is exact because fchmod ignores the umask.
    const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, content);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

}  // namespace

int openLongPath(const std::string& path, int flags, unsigned mode)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    // Only a name-too-long failure leads to the walk; success or any other error returns at once.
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
    const std::string temp = "." + name + ".new";
    struct stat existing {};
    const bool exists = ::fstatat(dir, name.c_str(), &existing, 0) == 0;
    // An existing file that the effective user cannot write is left alone, even though a rename
    // over it would succeed in a writable directory.
    const bool writable = !exists || ::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0;
    const bool replaced = writable &&
                          writeTemporary(dir, temp, content, exists ? existing.st_mode & 07777 : newFileMode) &&
                          ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    const int error = errno;
    // The temporary is removed after a failed write or rename; when the check refused, no
    // temporary was made.
    if (writable && !replaced)
        ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    errno = error;
    return replaced ? 0 : -1;
}

bool fileExists(const std::string& path)
{
    const int fd = openLongPath(path, O_PATH);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Only ENOENT and ENOTDIR count as absent; any other error, such as EACCES, counts as present.
    return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace platform
