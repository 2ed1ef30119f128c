#pragma once
// Standard I/O streams opened with a sharing mode, as the Windows C runtime's
// shared open does: an opener says what it denies to others, and an open
// fails when it wants what an earlier opener denies, or denies what an
// earlier opener holds. The sharing is kept with advisory open-file locks,
// so every opener through this function sees it; programs that do not ask
// for locks are not stopped. Paths are system paths (FileSystem.h).
#include "platform/system/LocalTime.h"

#include <cstdio>
#include <string>

namespace platform {

struct ShareDeny {
    bool read = false;
    bool write = false;
};

// mode: "rb", "rb+" (an existing file), "wb", "wb+" (created or emptied).
// The stream is unbuffered: callers keep their own copies, and what they
// write reaches the file at once for other openers. nullptr and errno on
// failure; EACCES when the sharing refuses the open, and then an existing
// file is left as it was (a "w" mode empties it only once admitted).
std::FILE* openSharedStream(const std::string& path, const char* mode, ShareDeny deny);

// Makes the system commit the stream's file to stable storage; 0 or -1.
int commitStream(std::FILE* stream);

// Sets the length of the stream's file, growing it with zero bytes; 0, or
// -1 and errno.
int resizeStream(std::FILE* stream, long long length);

// The last-write time of the stream's file in local time; false and errno.
bool streamModifiedTime(std::FILE* stream, LocalTime& time);
// Sets the last-write time in local time (the access time stays); false
// and errno.
bool setStreamModifiedTime(std::FILE* stream, const LocalTime& time);

}  // namespace platform
