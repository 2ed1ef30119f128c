#pragma once
// The earlier release's instrument information ("$$SI" reply) and the
// module captions it sets.
#include "platform/text/AnsiString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace IdentificationReplies {

// Read from the reply as collected, head first; neither its length nor its
// checksum is trusted. Bytes the reply did not reach read as 0.
struct EarlierInstrumentInfo {
    AnsiString machineNumber;  // seven characters
    std::uint8_t hostFirmware = 0;
    std::uint8_t boardType = 0;
    std::uint8_t moduleFirmware = 0;
    std::uint8_t hardware = 0;
};
EarlierInstrumentInfo ReadEarlierInstrumentInfo(std::string_view reply);

// The whole texts of the module firmware and hardware labels.
struct ModuleCaptions {
    std::string moduleFirmware;
    std::string hardware;
};
// Board type 60 shows the versions it carries, lower types show "?", and
// higher types leave the labels as they are (no value).
std::optional<ModuleCaptions> EarlierModuleCaptions(const EarlierInstrumentInfo& info);

}  // namespace IdentificationReplies
