#pragma once
// The simulated receiver's ODM record (WV): five 0xFF bytes, model key (8),
// brand (20) and, with host firmware 47 and above, model code (10). A read
// gets the record in the length the host firmware has; a write of either
// length is kept and answered with an empty frame.
#include "tools/receiver-sim/PageState.h"

#include <cstdint>
#include <functional>
#include <string>

namespace receiver_sim {

class ReceiverSimulator;

struct OdmState {
    // Always the 43 bytes of the extended record; a short write leaves the
    // model code as it was.
    std::string record = defaultRecord();

    static std::string defaultRecord();
};

class OdmHandlers {
public:
    void install(ReceiverSimulator& simulator, std::function<std::uint8_t()> hostFirmware);
    PageState<OdmState> state;
};

}  // namespace receiver_sim
