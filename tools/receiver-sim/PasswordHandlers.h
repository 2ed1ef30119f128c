#pragma once
// The simulated receiver's passwords: the remote-connection password (IC),
// of which it keeps the 32-character digest text it was sent, answered with
// an empty "$$IC" frame; and the WiFi password (GY: old and new password,
// 30 bytes each), answered with one status byte (0 set, 1 failed, 2 WiFi
// module fault, 3 old password wrong).
#include "tools/receiver-sim/PageState.h"

#include <cstdint>
#include <string>

namespace receiver_sim {

class ReceiverSimulator;

struct PasswordState {
    std::string remoteDigest;
    std::string wifiOldPassword;
    std::string wifiPassword;
    std::uint8_t wifiStatus = 0;  // the status the next WiFi answer carries
};

class PasswordHandlers {
public:
    void install(ReceiverSimulator& simulator);
    PageState<PasswordState> state;
};

}  // namespace receiver_sim
