/*
 * Reads the fields of the "$$VC" and "$$SH" identification replies at fixed offsets and turns them
 * into the texts and band lists the window shows. Every read goes through ByteAt, PresentByteAt or
 * TextField, which stop at the end of the bytes given. A short reply therefore yields zeros,
 * absent values or shorter texts instead of reading past its end. ReadInstrumentInfo limits itself
 * to the head and data, and ReadProductInfo to the first 24 bytes.
 */
#include "app/link/IdentificationReplies.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>

namespace IdentificationReplies {

namespace {

// Instrument information, frame offsets.
constexpr std::size_t kVcMachineNumber = 6;
constexpr std::size_t kVcHostFirmware = 19;
constexpr std::size_t kVcBoardType = 20;
constexpr std::size_t kVcSuffixFlag = 21;
constexpr std::size_t kVcExtraSuffix = 27;
constexpr std::size_t kVcModuleFirmware = 43;
constexpr std::size_t kVcHardware = 44;
// A data length of 39 gives 45 head and data bytes, just enough to reach the hardware byte at
// offset 44.
constexpr std::uint16_t kVcShortestWithModuleVersions = 39;

// Product information, frame offsets.
constexpr std::size_t kShMachineNumber = 6;
constexpr std::size_t kShHostFirmware = 13;
constexpr std::size_t kShSuffixFlag = 15;
constexpr std::size_t kShModuleType = 19;
constexpr std::size_t kShExtraSuffix = 21;
constexpr std::size_t kShBytesUsed = 24;  // the head and the 20 bytes after it

const std::vector<std::string> kGsmQuadBands = {
    "GSM 900MHz + DCS 1800MHz",
    "GSM 900MHz + PCS 1900MHz",
    "GMS 850MHz + PCS 1800MHz",
    "GMS 850MH  + PCS 1900MHz",
};

const std::vector<std::string> kSl6087Bands = {
    "mono-band mode 850 MHz",
    "mono-band mode 900 extended MHz",
    "mono-band mode 1800 MHz",
    "mono-band mode 1900 MHz",
    "dual-band mode 850/1900 MHz",
    "dual-band mode 900E/1800 MHz",
    "dual-band mode 900E/1900 MHz",
    "quad-band mode 850/900E/1800/1900 MHz",
};

}  // namespace

InstrumentInfo ReadInstrumentInfo(std::string_view frame)
{
    const std::uint16_t length = ReceiverFrames::DataLength(frame);
    // Only the head and the data hold fields; nothing past them is read.
    const std::string_view fields = frame.substr(0, std::size_t{length} + 6);
    InstrumentInfo info;
    // A non-zero byte at offset 6 starts an eight-character number there; a 0 there means seven
    // characters starting at offset 7.
    info.eightCharacters = ByteAt(fields, kVcMachineNumber) != 0;
    info.machineNumber = info.eightCharacters ? TextField(fields, kVcMachineNumber, 8)
                                              : TextField(fields, kVcMachineNumber + 1, 7);
    // These three stay absent when the data ends before them, which lets FirmwareSuffix tell a
    // missing flag from a 0 flag.
    info.hostFirmware = PresentByteAt(fields, kVcHostFirmware);
    info.boardType = PresentByteAt(fields, kVcBoardType);
    info.suffixFlag = PresentByteAt(fields, kVcSuffixFlag);
    info.extraSuffix = ByteAt(fields, kVcExtraSuffix) == 1;
    info.moduleFirmware = ByteAt(fields, kVcModuleFirmware);
    info.hardware = ByteAt(fields, kVcHardware);
    // Module versions count only when the data reaches them and the firmware byte is not 0; the
    // hardware byte may still be 0.
    info.hasModuleVersions = length >= kVcShortestWithModuleVersions && info.moduleFirmware != 0;
    return info;
}

ProductInfo ReadProductInfo(std::string_view reply)
{
    // substr clamps to the size, so a reply shorter than 24 bytes is read as far as it goes.
    const std::string_view fields = reply.substr(0, kShBytesUsed);
    ProductInfo info;
    info.machineNumber = TextField(fields, kShMachineNumber, 7);
    info.hostFirmware = ByteAt(fields, kShHostFirmware);
    info.suffixFlag = ByteAt(fields, kShSuffixFlag);
    info.moduleType = ByteAt(fields, kShModuleType);
    info.extraSuffix = ByteAt(fields, kShExtraSuffix) == 1;
    return info;
}

std::string VersionText(std::uint8_t version)
{
    // to_string always gives at least one digit, so inserting at index 1 stays in range.
    std::string text = std::to_string(version);
    text.insert(1, ".");
    return text;
}

std::string HostFirmwareText(std::uint8_t version)
{
    // Versions 0 to 10 give an empty text, while 11 gives "1.1".
    return version > 10 ? VersionText(version) : std::string();
}

std::string FirmwareSuffix(std::optional<std::uint8_t> flag, bool extraSuffix)
{
    // An empty optional compares unequal to both 1 and 0, so an absent flag gives no letter.
    std::string suffix = flag == 1 ? "      C" : flag == 0 ? "      E" : "";
    if (extraSuffix)
        suffix += "S";
    return suffix;
}

GprsModule GprsModuleOf(std::uint8_t moduleType, bool onlyEarlyModules)
{
    static const char* const names[] = {"GR64", "Q64", "UC864", "GC864", "DTL800C", "SL6087"};
    // Module types are 1-based indexes into names; the earlier release stops at 5, so type 6
    // counts as unknown there.
    const int known = onlyEarlyModules ? 5 : 6;
    GprsModule module;
    // Type 0 or any type above the known range gives the "?" label and leaves the band list
    // unchanged.
    if (moduleType < 1 || moduleType > known) {
        module.label = "GPRS模块:?";
        return module;
    }
    module.label = std::string("GPRS模块:") + names[moduleType - 1];
    if (onlyEarlyModules)
        return module;
    // Types 3 and 4 get the four GSM band names, and type 6 gets the eight SL6087 modes with the
    // first one selected; other types keep the current list.
    if (moduleType == 3 || moduleType == 4) {
        module.replacesBands = true;
        module.bands = kGsmQuadBands;
    } else if (moduleType == 6) {
        module.replacesBands = true;
        module.bands = kSl6087Bands;
        module.selectedBand = 0;
    }
    return module;
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t offset)
{
    // A missing byte reads as 0, so here a real 0 byte and a missing one look the same.
    return PresentByteAt(bytes, offset).value_or(0);
}

std::optional<std::uint8_t> PresentByteAt(std::string_view bytes, std::size_t offset)
{
    if (offset >= bytes.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes[offset]);
}

AnsiString TextField(std::string_view bytes, std::size_t offset, std::size_t width)
{
    if (offset >= bytes.size())
        return {};
    // substr clamps the width to what is left, so a field cut off by the end of the bytes comes
    // back shorter.
    const std::string_view field = bytes.substr(offset, width);
    // The text ends at the first 0x00 or 0xFF byte; a field with neither keeps all of its width.
    const auto end = std::find_if(field.begin(), field.end(),
                                  [](char c) { return c == '\0' || static_cast<unsigned char>(c) == 0xFF; });
    return AnsiString(field.begin(), end);
}

}  // namespace IdentificationReplies
