#pragma once
// Taking paths apart as text, touching no file. "\", "/" and ":" end a
// directory part. The splitters never take the second byte of a double-byte
// character of the path's locale for a separator or a dot; AddBackSlash
// looks at the last byte alone.
#include "base/text/TKestrumString.h"

namespace TBinFileFuncs {

using TKestrumFuncs::TKestrumString;

// Every "/" turned into "\" (never at a trail byte).
TKestrumString ToBackSlashes(TKestrumString path);
// Every "\" turned into "/" (never at a trail byte).
TKestrumString ToUnixSlashes(TKestrumString path);
// "\" appended unless the path is empty or ends with "\", "/" or ":".
TKestrumString AddBackSlash(TKestrumString path);
// Up to and including the last separator; empty when there is none.
TKestrumString GetPathFromFullName(TKestrumString name);
// After the last separator; the whole text when there is none.
TKestrumString GetFileName(TKestrumString name);
// Without the extension (from the last "." after the last separator).
TKestrumString GetFullNameWithoutExt(TKestrumString name);
// The extension without its dot; empty when there is none.
TKestrumString GetExtName(TKestrumString name);

}  // namespace TBinFileFuncs
