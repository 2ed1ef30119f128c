#pragma once
// The file-system calls of the utility library, on system paths. Paths come
// in with either separator and pass through systemPath first.
#include "platform/text/CodePageInfo.h"

#include <string>
#include <string_view>

namespace platform {

// The path with every "\" turned into "/", except a "\" that is the second
// byte of a double-byte character of the code page.
std::string systemPath(std::string_view path, const CodePageInfo& codePage);

// Attribute bits of Windows, as this file system shows them:
// a name beginning with "." is hidden; a directory has faDirectory, an
// ordinary file faArchive, anything else (device, pipe, socket) faSysFile;
// an entry that nobody may write is read-only.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;

// The entry's attribute bits (links followed); -1 and errno when there is none.
int fileAttributes(const std::string& path);

// Applies the read-only bit: set, write permission is taken from everyone;
// cleared, an entry nobody may write becomes writable by its owner. The
// other bits cannot be changed here and are ignored. false and errno.
bool setFileAttributes(const std::string& path, int attributes);

// Deletes a file (not a directory); false and errno.
bool deleteFile(const std::string& path);

// Whether both paths name one existing file (through links too).
bool sameExistingFile(const std::string& first, const std::string& second);

// Creates one directory (an existing one is a failure); false and errno.
bool makeDirectory(const std::string& path);
// Removes one empty directory; false and errno.
bool removeDirectory(const std::string& path);

}  // namespace platform
