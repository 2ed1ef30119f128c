/*
 * Serves the modem's GC, GA and GF frames from one PageState. A frame with no data reads the
 * state. A write of the expected shape changes the state and gets an empty frame of its type back.
 * A write of the wrong size gets an empty string. The handlers capture this object, so it must
 * outlive the simulator's use of them.
 */
#include "tools/receiver-sim/ModemHandlers.h"

#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

constexpr std::size_t kApnField = 50;
constexpr std::size_t kBandWriteLength = 2;

std::string field(std::string_view text, std::size_t width)
{
    // Cuts to width and pads with zero bytes: "pond" at width 50 is 4 bytes plus 46 zeros.
    std::string bytes(text.substr(0, width));
    bytes.resize(width, '\0');
    return bytes;
}


}  // namespace

std::string ModemState::defaultBlock()
{
    // Fixed ranges are filled into 160 zero bytes; everything else stays zero.
    std::string block(160, '\0');
    block.replace(0, 13, std::string("\x01\x00\x00\x14\x01\x01\xC0\x00\x02\x14\x23\x28\x00", 13));
    block.replace(29, 5, "CMNET");
    block.replace(59, 12, "MTIzOjczOQ==");
    block.replace(89, 4, "RTCM");
    return block;
}

void ModemHandlers::install(ReceiverSimulator& simulator)
{
    simulator.setHandler("$$GC", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.empty())
            return dollarFrame("GC", state.get().block);
        // GC takes data of any length and stores it as it came.
        state.change([&](ModemState& s) { s.block = std::string(data); });
        return dollarFrame("GC", "");
    });
    simulator.setHandler("$$GA", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.empty()) {
            const ModemState s = state.get();
            // The read answer is 100 bytes: the user, then the password, each in a 50-byte field.
            return dollarFrame("GA", field(s.apnUser, kApnField) + field(s.apnPassword, kApnField));
        }
        if (data.size() != 2 * kApnField)
            return std::string();
        state.change([&](ModemState& s) {
            s.apnUser = fieldText(data.substr(0, kApnField));
            s.apnPassword = fieldText(data.substr(kApnField));
        });
        return dollarFrame("GA", "");
    });
    simulator.setHandler("$$GF", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.empty()) {
            const ModemState s = state.get();
            // Three bytes: band, a zero byte, module code.
            return dollarFrame("GF", std::string{static_cast<char>(s.band), '\0', static_cast<char>(s.moduleCode)});
        }
        if (data.size() != kBandWriteLength)
            return std::string();
        // Only the first of the two bytes is kept; the second is ignored.
        state.change([&](ModemState& s) { s.band = static_cast<std::uint8_t>(data[0]); });
        return dollarFrame("GF", "");
    });
}

}  // namespace receiver_sim
