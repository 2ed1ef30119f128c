/*
 * Serves the WV record from a PageState. A read sends the first 33 or 43 bytes, depending on the
 * host firmware the callback reports. A write of either length overwrites the start of the stored
 * record.
 */
#include "tools/receiver-sim/OdmHandlers.h"

#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

constexpr std::size_t kShortRecord = 33;
constexpr std::size_t kExtendedRecord = 43;
constexpr std::uint8_t kFirstFirmwareWithModelCode = 47;

}  // namespace

std::string OdmState::defaultRecord()
{
    // The record is always 43 bytes, zero outside the filled ranges.
    std::string record(kExtendedRecord, '\0');
    record.replace(0, 5, 5, '\xFF');
    record.replace(5, 3, "Kt7");
    record.replace(13, 6, "Orvane");
    record.replace(33, 7, "[KTR7A]");
    return record;
}

void OdmHandlers::install(ReceiverSimulator& simulator, std::function<std::uint8_t()> hostFirmware)
{
    simulator.setHandler("$$WV", [this, hostFirmware](const Request& request) {
        const std::string_view data = dollarData(request.bytes);
        if (data.empty()) {
            // The callback runs on each read, so firmware 47 or later gets 43 bytes and 46 gets
            // 33.
            const std::size_t length = hostFirmware() >= kFirstFirmwareWithModelCode ? kExtendedRecord : kShortRecord;
            return dollarFrame("WV", state.get().record.substr(0, length));
        }
        if (data.size() != kShortRecord && data.size() != kExtendedRecord)
            return std::string();
        // A 33-byte write keeps the record's last 10 bytes as they were, and the record stays 43
        // bytes long.
        state.change([&](OdmState& s) { s.record.replace(0, data.size(), data); });
        return dollarFrame("WV", "");
    });
}

}  // namespace receiver_sim
