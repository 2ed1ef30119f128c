#include "platform/system/PendingFile.h"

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

PendingFile::~PendingFile()
{
    Discard();
}

bool PendingFile::Create(const std::string& folder, const std::string& name)
{
    Discard();
    dir_ = openLongPath(folder, O_PATH | O_DIRECTORY);
    if (dir_ < 0)
        return false;
    fd_ = createTemporaryFile(dir_, name, temp_, kNewFileMode);
    if (fd_ >= 0)
        return true;
    const int error = errno;
    forget();
    errno = error;
    return false;
}

bool PendingFile::Append(std::string_view bytes)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return writeAll(fd_, bytes);
}

bool PendingFile::Name(const std::string& name)
{
    if (!IsPending()) {
        errno = EBADF;
        return false;
    }
    if (!closeFile() || ::renameat(dir_, temp_.c_str(), dir_, name.c_str()) != 0)
        return false;
    forget();
    return true;
}

void PendingFile::Discard()
{
    if (!IsPending())
        return;
    const int error = errno;
    closeFile();
    ::unlinkat(dir_, temp_.c_str(), 0);
    forget();
    errno = error;
}

// Flushes the content to the disk before it may take a name, so a name never
// holds less than was written; closing a closed file succeeds.
bool PendingFile::closeFile()
{
    if (fd_ < 0)
        return true;
    const bool synced = ::fsync(fd_) == 0;
    const int error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced)
        errno = error;
    return synced && closed;
}

void PendingFile::forget()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (dir_ >= 0)
        ::close(dir_);
    fd_ = dir_ = -1;
    temp_.clear();
}

}  // namespace platform
