/*
 * Installs the two password handlers, which store what the tool sends in the password state and
 * reply in "$$" frames. The WiFi reply carries the preset wifiStatus, so a test chooses the answer
 * before the tool asks.
 */
#include "tools/receiver-sim/PasswordHandlers.h"

#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

constexpr std::size_t kDigestLength = 32;
constexpr std::size_t kWifiField = 30;


}  // namespace

void PasswordHandlers::install(ReceiverSimulator& simulator)
{
    simulator.setHandler("$$IC", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        // Only data of exactly 32 bytes is kept; any other length gets no reply at all, not an
        // error frame.
        if (data.size() != kDigestLength)
            return std::string();
        state.change([&](PasswordState& s) { s.remoteDigest = std::string(data); });
        return dollarFrame("IC", "");
    });
    simulator.setHandler("$$GY", [this](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.size() != 2 * kWifiField)
            return std::string();
        // The old password is recorded on every well-formed request, but the new one only when the
        // preset status is 0; the reply carries that status byte either way.
        const std::uint8_t status = state.change([&](PasswordState& s) {
            s.wifiOldPassword = fieldText(data.substr(0, kWifiField));
            if (s.wifiStatus == 0)
                s.wifiPassword = fieldText(data.substr(kWifiField));
            return s.wifiStatus;
        });
        return dollarFrame("GY", std::string(1, static_cast<char>(status)));
    });
}

}  // namespace receiver_sim
