#include "platform/system/SharedMemory.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Users of one block meet through two one-byte open-file-description locks
// on the object itself, which the system drops when a holder's descriptor
// closes, also when its process dies:
// - the gate, held exclusively while a user joins or leaves, so the steps
//   of joining and leaving never interleave;
// - the users' byte, which every holder keeps shared for as long as it holds
//   the block. Whoever can lock it exclusively is alone with the block.
struct SharedMemoryObject {
    int fd;
    std::string objectName;
    std::uint32_t protect;
};

namespace {

constexpr off_t GateByte = 0;
constexpr off_t UsersByte = 1;
// A joiner starts over when the block it opened was removed before it got
// the gate, or before it could open it at all; more rounds than this mean
// something else keeps removing it.
constexpr int OpenRounds = 100;

enum class LockResult { Taken, Busy, Failed };

LockResult lockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == -1) {
        if (errno == EAGAIN || errno == EACCES)
            return LockResult::Busy;
        if (errno != EINTR)
            return LockResult::Failed;
    }
    return LockResult::Taken;
}

// A block is private to its user: an object of another user, or one that
// others may open, could be read or written behind this user's back.
bool privateToThisUser(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

constexpr int Vanished = -2;

// Creates the object, or opens the one that exists when it is this user's
// own. Vanished when the object was removed between the two tries, else -1
// with errno (EACCES for an object that is not private to this user).
int createOrOpenObject(const std::string& objectName)
{
    const int created = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0 || errno != EEXIST)
        return created;
    const int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0 && errno == ENOENT)
        return Vanished;
    if (fd < 0 || privateToThisUser(fd))
        return fd;
    ::close(fd);
    errno = EACCES;
    return -1;
}

bool removedFromItsName(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) != 0 || status.st_nlink == 0;
}

std::optional<off_t> sizeOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return status.st_size;
}

bool knownProtection(std::uint32_t protect)
{
    return protect == PAGE_READONLY || protect == PAGE_READWRITE || protect == PAGE_WRITECOPY;
}

struct ViewMode {
    int prot;
    int flags;
};

// Writing through the block needs a read-write block; a copy view writes
// only its own pages.
std::optional<ViewMode> viewModeFor(std::uint32_t protect, std::uint32_t access)
{
    if (access & FILE_MAP_WRITE) {
        if (protect != PAGE_READWRITE)
            return std::nullopt;
        return ViewMode{PROT_READ | PROT_WRITE, MAP_SHARED};
    }
    if (access & FILE_MAP_COPY)
        return ViewMode{PROT_READ | PROT_WRITE, MAP_PRIVATE};
    if (access & FILE_MAP_READ)
        return ViewMode{PROT_READ, MAP_SHARED};
    return std::nullopt;
}

// With the gate held: makes the block ready for this user and takes the
// user's share. Returns the last error, or -1 with errno.
int joinLocked(int fd, off_t size)
{
    const LockResult alone = lockByte(fd, UsersByte, F_WRLCK, false);
    if (alone == LockResult::Failed)
        return -1;
    const bool existed = alone == LockResult::Busy;
    if (!existed && ::ftruncate(fd, 0) != 0)
        return -1;
    const std::optional<off_t> current = sizeOf(fd);
    if (!current || (*current < size && ::ftruncate(fd, size) != 0))
        return -1;
    // Turns the exclusive lock into a share in one step, or adds the share.
    if (lockByte(fd, UsersByte, F_RDLCK, false) != LockResult::Taken)
        return -1;
    return existed ? int(ERROR_ALREADY_EXISTS) : 0;
}

SharedMemoryOpening failure(int fd)
{
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    return {nullptr, std::uint32_t(error)};
}

}  // namespace

std::string sharedMemoryObjectName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return {};
    std::string object = "/";
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '%')
            object += "%25";
        else if (*p == '/')
            object += "%2F";
        else if (*p == '.' && p == name)
            object += "%2E";
        else
            object += *p;
    }
    if (object.size() - 1 > NAME_MAX)
        return {};
    return object;
}

SharedMemoryOpening openSharedMemory(const char* name, std::uint64_t size, std::uint32_t protect)
{
    const std::string objectName = sharedMemoryObjectName(name);
    if (objectName.empty() || size == 0 || size > std::uint64_t(LLONG_MAX) || !knownProtection(protect))
        return {nullptr, EINVAL};
    for (int round = 0; round < OpenRounds; ++round) {
        const int fd = createOrOpenObject(objectName);
        if (fd == Vanished)
            continue;
        if (fd < 0)
            return failure(fd);
        if (lockByte(fd, GateByte, F_WRLCK, true) != LockResult::Taken)
            return failure(fd);
        if (removedFromItsName(fd)) {
            ::close(fd);
            continue;
        }
        const int lastError = joinLocked(fd, off_t(size));
        if (lastError < 0)
            return failure(fd);
        lockByte(fd, GateByte, F_UNLCK, false);
        return {new SharedMemoryObject{fd, objectName, protect}, std::uint32_t(lastError)};
    }
    return {nullptr, EAGAIN};
}

bool closeSharedMemory(SharedMemoryHandle handle)
{
    if (handle == nullptr)
        return false;
    const int fd = handle->fd;
    bool ok = lockByte(fd, GateByte, F_WRLCK, true) == LockResult::Taken;
    ok = lockByte(fd, UsersByte, F_UNLCK, false) == LockResult::Taken && ok;
    const bool last = ok && !removedFromItsName(fd) && lockByte(fd, UsersByte, F_WRLCK, false) == LockResult::Taken;
    if (last)
        ok = ::shm_unlink(handle->objectName.c_str()) == 0;
    // Closing the descriptor drops its locks, the gate among them.
    ok = ::close(fd) == 0 && ok;
    delete handle;
    return ok;
}

SharedView mapSharedMemory(SharedMemoryHandle handle, std::uint64_t offset, std::uint32_t bytes, std::uint32_t access)
{
    if (handle == nullptr)
        return {nullptr, 0};
    const std::optional<ViewMode> mode = viewModeFor(handle->protect, access);
    const std::optional<off_t> size = sizeOf(handle->fd);
    if (!mode || !size || offset >= std::uint64_t(*size))
        return {nullptr, 0};
    const std::uint64_t available = std::uint64_t(*size) - offset;
    const std::uint64_t length = bytes == 0 ? available : bytes;
    if (length > available)
        return {nullptr, 0};
    void* base = ::mmap(nullptr, length, mode->prot, mode->flags, handle->fd, off_t(offset));
    if (base == MAP_FAILED)
        return {nullptr, 0};
    return {base, std::size_t(length)};
}

bool unmapSharedView(const SharedView& view)
{
    return view.base != nullptr && ::munmap(view.base, view.length) == 0;
}

}  // namespace platform
