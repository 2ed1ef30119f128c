#pragma once
#include "base/text/TKestrumString.h"

namespace TBinFileFuncs {

// Appends the printf-formatted text (no line break added) to the file,
// creating it when missing; false when the file cannot be opened (another
// writer holds it, for one) or the text is not written whole.
bool WriteLogFileInfo(TKestrumFuncs::TKestrumString fileName, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace TBinFileFuncs
