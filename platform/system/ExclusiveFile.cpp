/*
 * Holds a folder descriptor and a file descriptor for one exclusively created file. Keeping the
 * folder descriptor lets Rename work by descriptor even after Close, and release resets both along
 * with the name. Create opens the folder through openLongPath and creates the name relative to it
 * with O_CREAT, O_EXCL and O_NOFOLLOW. Close syncs the file before closing it.
 */
#include "platform/system/ExclusiveFile.h"

#include "platform/system/LongPath.h"
#include "platform/system/TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// As any new file is made: read and write for all, less the umask.
constexpr unsigned kNewFileMode = 0666;

}  // namespace

ExclusiveFile::~ExclusiveFile()
{
    release();
}

bool ExclusiveFile::Create(const std::string& folder, const std::string& name)
{
    release();
    // When the folder cannot be opened, fd_ stays -1 from release, so the failure path reports the
    // folder's errno.
    dir_ = openLongPath(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_ >= 0)
        fd_ = ::openat(dir_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0) {
        name_ = name;
        return true;
    }
    // errno is saved because release's close calls may change it, and the caller reads the reason
    // from errno.
    const int error = errno;
    release();
    errno = error;
    return false;
}

bool ExclusiveFile::Append(std::string_view bytes)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return writeAll(fd_, bytes);
}

bool ExclusiveFile::Close()
{
    if (fd_ < 0)
        return true;
    // A failed sync's errno is kept over close's, since it means the data may not be on disk. fd_
    // becomes -1 even when close fails, so it is never closed twice.
    const bool synced = ::fsync(fd_) == 0;
    const int error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced)
        errno = error;
    return synced && closed;
}

bool ExclusiveFile::Rename(const std::string& name)
{
    if (dir_ < 0) {
        errno = EBADF;
        return false;
    }
    // Both names are taken relative to the same folder descriptor, so the file stays in the folder
    // it was created in even if the folder's path changes.
    if (::renameat(dir_, name_.c_str(), dir_, name.c_str()) != 0)
        return false;
    name_ = name;
    return true;
}

void ExclusiveFile::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (dir_ >= 0)
        ::close(dir_);
    fd_ = dir_ = -1;
    name_.clear();
}

}  // namespace platform
