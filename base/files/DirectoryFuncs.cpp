/*
 * Wraps the platform file-system calls for directories, existence tests and copying, converting
 * every library path with SystemPath first. The directory and existence functions pass through
 * fitsPathBuffer, which refuses an over-long path and sets errno to ENAMETOOLONG. MkDir, RmDir and
 * ExistPath also strip one trailing separator. MakeFullPath is built on MkDir, and f_copy moves
 * bytes between two shared streams through copyStream.
 */
#include "base/files/DirectoryFuncs.h"

#include "base/files/SystemPath.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedStream.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace TBinFileFuncs {

namespace {

// Bits that exclude an entry from findEntry unless the search asks for one of them; PathSearch and
// FileSearch are the requested sets.
constexpr int HiddenSystemDirectory = platform::faHidden | platform::faSysFile | platform::faDirectory;
constexpr int PathSearch = platform::faDirectory;
constexpr int FileSearch = platform::faReadOnly | platform::faHidden | platform::faSysFile | platform::faArchive;
constexpr std::size_t CopyBlock = 10240;

// A path of exactly MaxPathBytes (259) bytes passes; one of 260 bytes fails.
bool fitsPathBuffer(const TKestrumString& path)
{
    if (std::strlen(path.Buf) <= std::size_t(MaxPathBytes))
        return true;
    errno = ENAMETOOLONG;
    return false;
}

// The first n bytes of the path, in the path's locale.
TKestrumString head(const TKestrumString& path, int n)
{
    TKestrumString result = path.Left(n);
    result.SetLocale(path.Locale);
    return result;
}

// The path without one trailing "\" or "/".
TKestrumString withoutTrailingSeparator(const TKestrumString& path)
{
    const int length = int(std::strlen(path.Buf));
    const bool trailing = length > 0 && (path.Buf[length - 1] == '\\' || path.Buf[length - 1] == '/');
    return head(path, trailing ? length - 1 : length);
}

// The first-match search of Windows: an entry matches when
// it is none of hidden, system and directory, or shares one of those with
// the requested attributes.
bool findEntry(const TKestrumString& path, int requested, std::int32_t* attr)
{
    // An empty path never matches, so ExistPath of a lone separator is false once that separator
    // is stripped.
    if (!fitsPathBuffer(path) || path.Buf[0] == '\0')
        return false;
    const int attributes = platform::fileAttributes(SystemPath(path));
    if (attributes < 0)
        return false;
    // Example: a hidden ordinary file carries faHidden. PathSearch asks only for faDirectory, so
    // ExistPath rejects it; FileSearch includes faHidden, so ExistFile accepts it.
    if ((attributes & HiddenSystemDirectory) != 0 && (attributes & HiddenSystemDirectory & requested) == 0)
        return false;
    if (attr)
        *attr = attributes;
    return true;
}

// 0 copied, 1 a read failed, 2 a write failed.
int copyStream(std::FILE* dest, std::FILE* src)
{
    std::vector<char> block(CopyBlock);
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), src);
        // A zero count ends the copy; ferror tells a read failure from the end of the file.
        if (n == 0)
            return std::ferror(src) ? 1 : 0;
        if (std::fwrite(block.data(), 1, n, dest) != n)
            return 2;
    }
}

}  // namespace

int MkDir(TKestrumString dir)
{
    if (!fitsPathBuffer(dir))
        return -1;
    return platform::makeDirectory(SystemPath(withoutTrailingSeparator(dir))) ? 0 : -1;
}

int RmDir(TKestrumString dir)
{
    if (!fitsPathBuffer(dir))
        return -1;
    return platform::removeDirectory(SystemPath(withoutTrailingSeparator(dir))) ? 0 : -1;
}

int MakeFullPath(TKestrumString path)
{
    if (!fitsPathBuffer(path))
        return -1;
    int result = 0;
    for (int i = 0; path.Buf[i] != '\0'; ++i) {
        const char byte = path.Buf[i];
        // Separators at index 0 and right after a colon are skipped, so "C:\a\b\c" makes "C:\a\"
        // and then "C:\a\b\". The final "c" has no separator after it and is not created.
        if ((byte == '/' || byte == '\\') && i != 0 && path.Buf[i - 1] != ':') {
            result = MkDir(head(path, i + 1));
        }
    }
    return result;
}

bool ExistPath(TKestrumString dir)
{
    return fitsPathBuffer(dir) && findEntry(withoutTrailingSeparator(dir), PathSearch, nullptr);
}

bool ExistFile(TKestrumString name, std::int32_t* attr)
{
    return findEntry(name, FileSearch, attr);
}

int f_copy(TKestrumString dest, TKestrumString src)
{
    const std::string from = SystemPath(src);
    const std::string to = SystemPath(dest);
    std::FILE* source = platform::openSharedStream(from, "rb", {});
    if (!source)
        return 1;
    // When both names are one existing file, the target is never opened, because "wb" would
    // truncate the source; the result is then 2.
    std::FILE* target = platform::sameExistingFile(from, to) ? nullptr
                                                              : platform::openSharedStream(to, "wb", {false, true});
    if (!target) {
        std::fclose(source);
        return 2;
    }
    int result = copyStream(target, source);
    // A failing fclose may mean that buffered bytes never reached the file, so it turns success
    // into 2 without hiding an earlier read failure.
    if (std::fclose(target) != 0 && result == 0)
        result = 2;
    std::fclose(source);
    return result;
}

}  // namespace TBinFileFuncs
