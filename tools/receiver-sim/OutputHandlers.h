#pragma once
// The simulated receiver's outputs: GGA sentences on its COM1 (the port the
// tool talks to; COM2 output is only recorded), the GPRS signal test and
// the sound switch. The board takes its output commands as text lines and
// as STX/ETX frames alike.
#include "tools/receiver-sim/PageState.h"
#include "tools/receiver-sim/Request.h"

#include <cstdint>
#include <optional>
#include <string>

namespace receiver_sim {

class ReceiverSimulator;

struct OutputState {
    bool com1Gga = false;
    bool com2Gga = false;
    bool signalTest = false;
    std::optional<std::uint8_t> sound;  // the state byte last sent (0xAA on)
};

class OutputHandlers {
public:
    void install(ReceiverSimulator& simulator);
    // A "$$SI" frame with data switches the sound; no reply.
    std::string switchSound(const Request& request);
    PageState<OutputState> state;

private:
    // Applies a change of the outputs and starts or stops GGA on the link.
    void setOutputs(ReceiverSimulator& simulator, std::optional<bool> com1, std::optional<bool> com2);
};

// What the receiver reports while the signal test runs.
inline const std::string kSignalReport = "+CSQ: 23,0\r\n";

}  // namespace receiver_sim
