/*
 * Installs the handlers for the receiver's output commands and keeps their effects in state. Text
 * lines and the board's STX/ETX frame both end in setOutputs, which updates the COM1 and COM2 GGA
 * flags under the state lock and then starts or stops GGA on the link by COM1's flag alone. The
 * "$$GQ" handler runs the signal test. switchSound is not installed here; the simulator's "$$SI"
 * handler calls it when that frame carries data.
 */
#include "tools/receiver-sim/OutputHandlers.h"

#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

// Board frame: the output command in data bytes 9-11 (frame offsets 13-15).
constexpr std::size_t kBoardCommand = 13;
const std::string kGgaOnCom1("\x06\x00\x03", 3);
const std::string kGgaOnCom2("\x06\x01\x03", 3);
const std::string kOutputOff("\xFF\x00\x00", 3);

constexpr char kStartSignalTest = 3;
constexpr char kStopSignalTest = 0;
constexpr std::size_t kSoundState = 2;

}  // namespace

// An empty optional leaves that port's flag as it was, so one command can change one port. For
// example, com1 = nullopt and com2 = true keep COM1 on if it was on and set COM2.
void OutputHandlers::setOutputs(ReceiverSimulator& simulator, std::optional<bool> com1, std::optional<bool> com2)
{
    const bool com1On = state.change([&](OutputState& s) {
        s.com1Gga = com1.value_or(s.com1Gga);
        s.com2Gga = com2.value_or(s.com2Gga);
        return s.com1Gga;
    });
    // Called after the state lock is released; only COM1's flag reaches the link.
    simulator.setNmeaOutput(com1On);
}

void OutputHandlers::install(ReceiverSimulator& simulator)
{
    // Builds a handler that applies one fixed change and replies with nothing; each text command
    // below binds its own pair of flags.
    const auto outputs = [this, &simulator](std::optional<bool> com1, std::optional<bool> com2) {
        return [this, &simulator, com1, com2](const Request&) {
            setOutputs(simulator, com1, com2);
            return std::string();
        };
    };
    simulator.setHandler("log gpgga ontime 1", outputs(true, std::nullopt));
    simulator.setHandler("log com2 gpgga ontime 1", outputs(std::nullopt, true));
    simulator.setHandler("unlogall com1", outputs(false, std::nullopt));
    simulator.setHandler("Unlogall", outputs(false, false));
    // A frame too short to hold the three command bytes, or holding any other command, changes
    // nothing and gets no reply.
    simulator.setHandler(kBoardFrameKey, [this, &simulator](const Request& request) {
        if (request.bytes.size() < kBoardCommand + 3)
            return std::string();
        const std::string command = request.bytes.substr(kBoardCommand, 3);
        if (command == kGgaOnCom1)
            setOutputs(simulator, true, std::nullopt);
        else if (command == kGgaOnCom2)
            setOutputs(simulator, std::nullopt, true);
        else if (command == kOutputOff)
            setOutputs(simulator, false, false);
        return std::string();
    });
    // Only a single data byte of 3 (start) or 0 (stop) is taken; other data gets no reply. A start
    // answers with kSignalReport, a stop with nothing. The simulator later wraps this handler so
    // the radio also sees "$$GQ".
    simulator.setHandler("$$GQ", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.size() != 1 || (data[0] != kStartSignalTest && data[0] != kStopSignalTest))
            return std::string();
        const bool start = data[0] == kStartSignalTest;
        state.change([&](OutputState& s) { s.signalTest = start; });
        return start ? kSignalReport : std::string();
    });
}

// Data of three bytes or fewer leaves the sound untouched; otherwise the third data byte is stored
// as it is, whatever its value.
std::string OutputHandlers::switchSound(const Request& request)
{
    const std::string_view data = dollarData(request.bytes);
    if (data.size() > kSoundState)
        state.change([&](OutputState& s) { s.sound = static_cast<std::uint8_t>(data[kSoundState]); });
    return std::string();
}

}  // namespace receiver_sim
