#pragma once
// Files named by paths longer than the system accepts in one call (a deep
// current directory): such a path is walked one directory at a time.
#include <string>

namespace platform {

// open(2) of the path with the flags and mode; -1 and errno on failure.
int openLongPath(const std::string& path, int flags, unsigned mode = 0);

// True when something exists at the path, or when the system cannot tell
// (so that callers never overwrite what they could not see).
bool fileExists(const std::string& path);

}  // namespace platform
