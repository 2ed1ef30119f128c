#pragma once
// Making and removing directories, testing what exists, copying a file.
// Paths take either separator. The directory and existence functions take
// paths of at most 259 bytes, as the Windows path buffer did:
// a longer path is refused (-1 or false) without touching the file system.
// None of these throws.
#include "base/text/TKestrumString.h"

#include <cstdint>

namespace TBinFileFuncs {

using TKestrumFuncs::TKestrumString;

inline constexpr int MaxPathBytes = 259;

// Creates one directory (one trailing "\" or "/" ignored); 0, or -1 also
// when it exists already.
int MkDir(TKestrumString dir);
// Removes one empty directory (one trailing separator ignored); 0 or -1.
int RmDir(TKestrumString dir);
// Creates every directory of the path that ends at a "\" or "/" (not a
// leading one, not a drive root "X:\"); the last MkDir's result, 0 when
// none was made. Existing directories make it -1 without harm.
int MakeFullPath(TKestrumString path);
// True for a directory or an ordinary file of that name (one trailing
// separator ignored); hidden or system files that are not directories do
// not count.
bool ExistPath(TKestrumString dir);
// True for a file, ordinary, hidden or system, or a hidden or system
// directory; *attr then receives its attribute bits when attr is not null.
bool ExistFile(TKestrumString name, std::int32_t* attr);
// 0 copied; 1 src cannot be opened or read; 2 dest cannot be created or
// written, or is src itself (which is left untouched).
int f_copy(TKestrumString dest, TKestrumString src);

}  // namespace TBinFileFuncs
