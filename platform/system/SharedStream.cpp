#include "platform/system/SharedStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One marker byte per kind of access and of denial, far past any data.
// Every opener holds a shared lock on the markers of what it has and what
// it denies, and is admitted only when no other opener holds a marker that
// conflicts with its own.
constexpr off_t MarkerBase = off_t(1) << 62;
constexpr off_t HasRead = MarkerBase;
constexpr off_t HasWrite = MarkerBase + 1;
constexpr off_t DeniesRead = MarkerBase + 2;
constexpr off_t DeniesWrite = MarkerBase + 3;

struct OpenRequest {
    int flags;
    bool wantsWrite;
    bool truncate;
};

bool parseMode(const char* mode, OpenRequest& request)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        request = {update ? O_RDWR : O_RDONLY, update, false};
        return true;
    case 'w':
        // Read access too, so the markers can be locked; emptied only once admitted.
        request = {O_RDWR | O_CREAT, true, true};
        return true;
    default:
        return false;
    }
}

struct flock markerLock(short type, off_t marker)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = marker;
    lock.l_len = 1;
    return lock;
}

bool lockMarker(int fd, off_t marker)
{
    struct flock lock = markerLock(F_RDLCK, marker);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether an opener other than fd's holds the marker.
bool othersHoldMarker(int fd, off_t marker)
{
    struct flock lock = markerLock(F_WRLCK, marker);
    return ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// Marks first, then checks: two openers racing for conflicting access may
// both be refused, but neither is admitted against the other.
bool admitted(int fd, bool wantsWrite, ShareDeny deny)
{
    if (!lockMarker(fd, HasRead) || (wantsWrite && !lockMarker(fd, HasWrite)) ||
        (deny.read && !lockMarker(fd, DeniesRead)) || (deny.write && !lockMarker(fd, DeniesWrite)))
        return false;
    return !othersHoldMarker(fd, DeniesRead) && !(wantsWrite && othersHoldMarker(fd, DeniesWrite)) &&
           !(deny.read && othersHoldMarker(fd, HasRead)) && !(deny.write && othersHoldMarker(fd, HasWrite));
}

void closeKeepingErrno(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

}  // namespace

std::FILE* openSharedStream(const std::string& path, const char* mode, ShareDeny deny)
{
    OpenRequest request{};
    if (!mode || !parseMode(mode, request)) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), request.flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EACCES;  // a directory is no file to open, whatever the mode
        return nullptr;
    }
    if (!admitted(fd, request.wantsWrite, deny)) {
        ::close(fd);
        errno = EACCES;
        return nullptr;
    }
    if (request.truncate && ::ftruncate(fd, 0) != 0) {
        closeKeepingErrno(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, request.wantsWrite ? "rb+" : "rb");
    if (!stream) {
        closeKeepingErrno(fd);
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

int commitStream(std::FILE* stream)
{
    return ::fsync(::fileno(stream));
}

int resizeStream(std::FILE* stream, long long length)
{
    return ::ftruncate(::fileno(stream), off_t(length));
}

bool streamModifiedTime(std::FILE* stream, LocalTime& time)
{
    struct stat info{};
    if (::fstat(::fileno(stream), &info) != 0)
        return false;
    if (!epochToLocalTime(info.st_mtim.tv_sec, time)) {
        errno = EOVERFLOW;
        return false;
    }
    return true;
}

bool setStreamModifiedTime(std::FILE* stream, const LocalTime& time)
{
    long long seconds = 0;
    if (!localTimeToEpoch(time, seconds)) {
        errno = EINVAL;
        return false;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), 0}};
    return ::futimens(::fileno(stream), times) == 0;
}

}  // namespace platform
