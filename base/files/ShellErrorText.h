#pragma once
#include "base/text/TKestrumString.h"

namespace TBinFileFuncs {

// The text of a Windows shell-execute error code (0 and the
// codes up to 32) in the interface language, ready to show (Big5 for a
// traditional-Chinese interface, else GBK).
TKestrumFuncs::TKestrumString GetShErrInfo(int code);

}  // namespace TBinFileFuncs
