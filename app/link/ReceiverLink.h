#pragma once
// Writing to the receiver: a request goes to the device component in one
// Write, and a request the device does not take whole is an error, never a
// silently shortened command.
#include <string_view>

class TZelCustomCommDevice;

namespace ReceiverLink {

// Throws Exception when the device takes fewer bytes than given (a full
// send queue, a closed port).
void WriteWhole(TZelCustomCommDevice& device, std::string_view bytes);

}  // namespace ReceiverLink
