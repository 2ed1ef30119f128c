/*
 * Answers freeBytesAt from statvfs unless a replacement function has been stored. The pointer is
 * atomic, so storing it and reading it from different threads do not race.
 */
#include "platform/system/FreeSpace.h"

#include <atomic>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

namespace {

std::optional<std::uint64_t> fileSystemFreeBytes(const std::string& folder)
{
    struct stat status {};
    struct statvfs fileSystem {};
    // The stat check makes a path that is no directory give nothing instead of the free space of
    // its file system.
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || statvfs(folder.c_str(), &fileSystem) != 0)
        return std::nullopt;
    // f_bavail counts blocks free to unprivileged users and f_frsize is their size; the product is
    // taken in 64 bits.
    return static_cast<std::uint64_t>(fileSystem.f_bavail) * fileSystem.f_frsize;
}

std::atomic<FreeSpaceSource> installedSource{nullptr};

}  // namespace

std::optional<std::uint64_t> freeBytesAt(const std::string& folder)
{
    const FreeSpaceSource source = installedSource.load();
    return source ? source(folder) : fileSystemFreeBytes(folder);
}

void setFreeSpaceSource(FreeSpaceSource source)
{
    installedSource.store(source);
}

}  // namespace platform
