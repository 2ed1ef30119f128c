#pragma once
// The serial engine's exception: an error code 1 to 14 and its message in the
// user-interface language, and beside them the system's own error where a
// system call failed (empty otherwise), so a caller can tell a port it may
// not open from one that is busy.
#include "platform/text/Exception.h"

#include <cstdint>
#include <system_error>

namespace KestrumComm32 {

using TErrorCode = std::uint8_t;

// The codes an EComm32Error carries.
enum TCommErrorCode : TErrorCode {
    ecOutOfMemory = 1,        // a ring's buffer could not be had
    ecReadBuffer = 2,         // the receive ring has no buffer
    ecWriteBuffer = 3,        // the send ring has no buffer
    ecOpenPort = 4,           // the port does not exist, is held by another or may not be opened
    ecCommMask = 5,           // the event mask was refused
    ecBufferSize = 6,         // the driver sizes were refused
    ecReadParameters = 7,     // the line settings could not be read
    ecSetParameters = 8,      // the line settings were refused
    ecReadEvent = 9,          // an event of the read or timer thread could not be made
    ecWriteEvent = 10,        // an event of the write thread could not be made
    ecReadThread = 11,        // the read or the timer thread could not be started
    ecWriteThread = 12,       // the write thread could not be started
    ecCloseReadThread = 13,   // the read or the timer thread outlived Close's wait
    ecCloseWriteThread = 14,  // the write thread outlived Close's wait
};

class EComm32Error : public Exception {
public:
    explicit EComm32Error(TErrorCode code, std::error_code systemError = {});

    TErrorCode ErrorCode;
    std::error_code SystemError;
};

}  // namespace KestrumComm32
