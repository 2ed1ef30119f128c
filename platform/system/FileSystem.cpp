/*
 * Puts the file-system calls the header declares onto POSIX stat, chmod, unlink, mkdir and rmdir.
 * systemPath rewrites separators, and fileAttributes and setFileAttributes translate between
 * st_mode and the fa bits. The remaining calls report whether their one system call succeeded,
 * leaving errno as that call set it.
 */
#include "platform/system/FileSystem.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Write permission for owner, group or others; an entry with none of the three counts as
// read-only.
constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// The last component, with one trailing "/" ignored, begins with "." and is
// neither "." nor "..".
bool hiddenName(std::string_view path)
{
    // Drops one trailing slash so "dir/.cache/" is judged by ".cache"; the size check keeps a bare
    // "/" as it is.
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The size above 1 rules out "." and an empty name, so "/home/.x" is hidden but "/home/." is
    // not.
    return name.size() > 1 && name[0] == '.' && name != "..";
}

}  // namespace

std::string systemPath(std::string_view path, const CodePageInfo& codePage)
{
    std::string result(path);
    bool trailByteNext = false;
    for (char& byte : result) {
        // A byte right after a lead byte is a trail byte and cannot itself lead, so in lead, '\\',
        // '\\' only the second backslash becomes '/'.
        const bool isTrailByte = trailByteNext;
        trailByteNext = !isTrailByte && isLeadByte(codePage, std::uint8_t(byte));
        if (byte == '\\' && !isTrailByte)
            byte = '/';
    }
    return result;
}

int fileAttributes(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    int attributes = S_ISDIR(info.st_mode) ? faDirectory : S_ISREG(info.st_mode) ? faArchive : faSysFile;
    if ((info.st_mode & AnyWrite) == 0)
        attributes |= faReadOnly;
    if (hiddenName(path))
        attributes |= faHidden;
    return attributes;
}

bool setFileAttributes(const std::string& path, int attributes)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // Keeps the permission, setuid, setgid and sticky bits but drops the file-type bits, which
    // chmod does not take.
    mode_t mode = info.st_mode & 07777;
    if (attributes & faReadOnly)
        mode &= ~AnyWrite;
    else if ((mode & AnyWrite) == 0)
        mode |= S_IWUSR;
    return ::chmod(path.c_str(), mode) == 0;
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool sameExistingFile(const std::string& first, const std::string& second)
{
    struct stat a{};
    struct stat b{};
    // stat follows links, and equal device and inode numbers mean one file.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool makeDirectory(const std::string& path)
{
    // The 0777 request is reduced by the process umask.
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool removeDirectory(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0;
}

}  // namespace platform
