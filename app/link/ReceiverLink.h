#pragma once
// Writing to the receiver: a request goes to the device component in one
// Write, and a request the device does not take whole is an error, never a
// silently shortened command.
#include <functional>
#include <string_view>

class TZelCustomCommDevice;

namespace ReceiverLink {

// Throws Exception when the device takes fewer bytes than given (a full
// send queue, a closed port).
void WriteWhole(TZelCustomCommDevice& device, std::string_view bytes);

// Takes every package waiting in the device, whole, and hands each of the
// pieces SplitReplies cuts it into to take, in the order they came. The
// views last until take returns.
void TakeRepliesWaiting(TZelCustomCommDevice& device, const std::function<void(std::string_view reply)>& take);

}  // namespace ReceiverLink
