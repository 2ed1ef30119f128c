#pragma once
// The data-link modem of the simulated receiver: its block (GC), its APN
// user and password (GA) and its band (GF), read and written by "$$"
// frames. A write is answered with an empty frame of its type.
#include "tools/receiver-sim/PageState.h"

#include <cstdint>
#include <string>

namespace receiver_sim {

class ReceiverSimulator;

struct ModemState {
    // The block's data as last written (119, 160 or 190 bytes).
    std::string block = defaultBlock();
    std::string apnUser = "pond";      // up to 50 bytes each
    std::string apnPassword = "pond";
    std::uint8_t band = 0;             // as the band read reports it
    std::uint8_t moduleCode = 3;

    // A 160-byte block: ORV, GPRS, group 0020001, sub-group 001,
    // 192.0.2.20:9000, access point CMNET, login 123:739, stream RTCM.
    static std::string defaultBlock();
};

class ModemHandlers {
public:
    void install(ReceiverSimulator& simulator);
    PageState<ModemState> state;
};

}  // namespace receiver_sim
