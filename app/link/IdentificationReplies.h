#pragma once
// The two identification replies, their fields by frame offset, and the
// texts the window makes of them.
#include "platform/text/AnsiString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IdentificationReplies {

// The instrument information ("$$VC"), read from a whole frame whose
// checksum was checked. A field beyond the frame's data is absent.
struct InstrumentInfo {
    AnsiString machineNumber;
    bool eightCharacters = false;  // else 7
    std::optional<std::uint8_t> hostFirmware;
    std::optional<std::uint8_t> boardType;
    std::optional<std::uint8_t> suffixFlag;
    bool extraSuffix = false;
    bool hasModuleVersions = false;  // data length above 38 and module firmware not 0
    std::uint8_t moduleFirmware = 0;
    std::uint8_t hardware = 0;
};
InstrumentInfo ReadInstrumentInfo(std::string_view frame);

// The product information ("$$SH"): the head and the 20 bytes after it.
// Bytes missing from a shorter reply read as 0.
struct ProductInfo {
    AnsiString machineNumber;  // seven characters
    std::uint8_t hostFirmware = 0;
    std::uint8_t suffixFlag = 0;
    std::uint8_t moduleType = 0;
    bool extraSuffix = false;
};
ProductInfo ReadProductInfo(std::string_view reply);

// The decimal text of a version byte with a point after its first digit:
// 13 gives "1.3", 100 "1.00", 9 "9.".
std::string VersionText(std::uint8_t version);

// A host firmware version as the product information and the earlier
// instrument query show it: early host firmware (10 and below) reports no
// usable version, so it shows none.
std::string HostFirmwareText(std::uint8_t version);

// What follows a host firmware version: "      C" for flag 1, "      E"
// for 0, nothing for other values or an absent flag, then "S" when the extra
// flag is set.
std::string FirmwareSuffix(std::optional<std::uint8_t> flag, bool extraSuffix);

// The built-in GPRS module a module type names, and the frequency bands
// its band list offers.
struct GprsModule {
    std::string label;               // the whole text of the module label
    bool replacesBands = false;      // else the band list stays as it is
    std::vector<std::string> bands;
    int selectedBand = -1;           // -1: none
};
// With onlyEarlyModules (the earlier release), types 1 to 5 are known and
// the band list is never touched.
GprsModule GprsModuleOf(std::uint8_t moduleType, bool onlyEarlyModules);

// Field readers by frame offset that never read past the bytes given: a
// byte beyond them reads as 0, a text as far as they reach. A text ends at
// its first 0x00 or 0xFF byte.
std::uint8_t ByteAt(std::string_view bytes, std::size_t offset);
// The byte at offset, absent beyond the bytes given.
std::optional<std::uint8_t> PresentByteAt(std::string_view bytes, std::size_t offset);
AnsiString TextField(std::string_view bytes, std::size_t offset, std::size_t width);

}  // namespace IdentificationReplies
