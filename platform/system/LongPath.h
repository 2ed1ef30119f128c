#pragma once
// Files named by paths longer than the system accepts in one call (a deep
// current directory): such a path is walked one directory at a time.
#include <string>
#include <string_view>

namespace platform {

// open(2) of the path with the flags and mode; -1 and errno on failure.
int openLongPath(const std::string& path, int flags, unsigned mode = 0);

// Replaces the whole content of the file at the path. The content goes to
// a new file of an unforeseeable name beside it, created without following
// any link and flushed to the disk, which then takes the file's name; so a
// write that fails (a full disk) leaves the old file as it was. An existing
// regular file keeps its permissions and must be writable; a new file, and
// one that replaces a link, gets newFileMode. 0, or -1 and errno on failure.
int replaceFileContent(const std::string& path, std::string_view content, unsigned newFileMode);

// True when something exists at the path, or when the system cannot tell
// (so that callers never overwrite what they could not see).
bool fileExists(const std::string& path);
// The same for the name itself: a link there counts, wherever it points.
bool nameExists(const std::string& path);

}  // namespace platform
