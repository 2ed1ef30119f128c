#pragma once
// The serial engine's exception: an error code 1 to 14 and its message in the
// user-interface language.
#include "platform/Exception.h"

#include <cstdint>

namespace KestrumComm32 {

using TErrorCode = std::uint8_t;

class EComm32Error : public Exception {
public:
    explicit EComm32Error(TErrorCode code);

    TErrorCode ErrorCode;
};

}  // namespace KestrumComm32
