#pragma once
// The record file's exception: the failure (code 1 to 16), the system's
// error number (errno, 0 when no system call failed) and the file, with a
// message in the user-interface language naming all three.
#include "base/text/TKestrumString.h"
#include "platform/text/Exception.h"

#include <cstdint>

namespace TKestrumFuncs {

using TErrorCode = std::uint8_t;

class EBinFileError : public Exception {
public:
    EBinFileError(TKestrumString FileName, TErrorCode code, int errorNumber);

    TErrorCode ErrorCode;
    int ErrNo;
    TKestrumString FileName;
};

}  // namespace TKestrumFuncs
