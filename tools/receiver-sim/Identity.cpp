/*
 * Builds the VC, SH and SI identification replies from an Identity. Each reply starts as a block
 * of zero bytes, has its fields written at fixed data offsets, and is framed by dollarFrame. The
 * VC and SI blocks take their length from the identity, while SH is always 18 bytes. Because put
 * clips at the block's end, a short length drops the later fields instead of growing the block.
 * Any field not written stays zero.
 */
#include "tools/receiver-sim/Identity.h"

#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

// Data offsets (frame offset - 6) of the instrument information.
constexpr std::size_t kVcMachineNumber = 0;
constexpr std::size_t kVcHostFirmware = 13;
constexpr std::size_t kVcBoardType = 14;
constexpr std::size_t kVcSuffixFlag = 15;
constexpr std::size_t kVcExtraSuffix = 21;
constexpr std::size_t kVcModuleFirmware = 37;
constexpr std::size_t kVcHardware = 38;

// Data offsets of the product information, which is read up to frame
// offset 23.
constexpr std::size_t kShDataLength = 18;
constexpr std::size_t kShMachineNumber = 0;
constexpr std::size_t kShHostFirmware = 7;
constexpr std::size_t kShSuffixFlag = 9;
constexpr std::size_t kShModuleType = 13;
constexpr std::size_t kShExtraSuffix = 15;

// Data offsets of the earlier instrument information.
constexpr std::size_t kSiMachineNumber = 0;
constexpr std::size_t kSiHostFirmware = 7;
constexpr std::size_t kSiBoardType = 8;
constexpr std::size_t kSiModuleFirmware = 24;
constexpr std::size_t kSiHardware = 25;

// Writes bytes at offset as far as data reaches, so a short configured
// length simply leaves the later fields out.
void put(std::string& data, std::size_t offset, std::string_view bytes)
{
    // An offset at or past the end writes nothing.
    for (std::size_t i = 0; i < bytes.size() && offset + i < data.size(); ++i)
        data[offset + i] = bytes[i];
}

void put(std::string& data, std::size_t offset, std::uint8_t byte)
{
    put(data, offset, std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

std::string lastSeven(const std::string& machineNumber)
{
    // "12345678" gives "2345678"; a number of seven characters or fewer is kept whole.
    return machineNumber.size() > 7 ? machineNumber.substr(machineNumber.size() - 7) : machineNumber;
}

}  // namespace

std::string instrumentInfoReply(const Identity& identity)
{
    std::string data(identity.instrumentDataLength, '\0');
    // A number of eight or more characters gives its first eight. A shorter one gets a zero byte
    // in front, so "1234567" also fills eight bytes. A nine-character number is cut at the front
    // here, but lastSeven keeps its tail.
    const std::string number = identity.machineNumber.size() >= 8 ? identity.machineNumber.substr(0, 8)
                                                                   : std::string(1, '\0') + lastSeven(identity.machineNumber);
    put(data, kVcMachineNumber, number);
    put(data, kVcHostFirmware, identity.hostFirmware);
    put(data, kVcBoardType, identity.boardType);
    put(data, kVcSuffixFlag, identity.suffixFlag);
    // The bool is sent as a byte of 0 or 1.
    put(data, kVcExtraSuffix, std::uint8_t{identity.extraSuffix});
    // With the default 40 bytes, offsets 37 and 38 both fit. A length of 37 drops both fields, and
    // a length of 38 keeps only the module firmware.
    put(data, kVcModuleFirmware, identity.moduleFirmware);
    put(data, kVcHardware, identity.hardware);
    return dollarFrame("VC", data);
}

std::string productInfoReply(const Identity& identity)
{
    std::string data(kShDataLength, '\0');
    put(data, kShMachineNumber, lastSeven(identity.machineNumber));
    put(data, kShHostFirmware, identity.hostFirmware);
    put(data, kShSuffixFlag, identity.suffixFlag);
    put(data, kShModuleType, identity.moduleType);
    put(data, kShExtraSuffix, std::uint8_t{identity.extraSuffix});
    return dollarFrame("SH", data);
}

std::string earlierInstrumentInfoReply(const Identity& identity)
{
    std::string data(identity.earlierInstrumentDataLength, '\0');
    put(data, kSiMachineNumber, lastSeven(identity.machineNumber));
    put(data, kSiHostFirmware, identity.hostFirmware);
    put(data, kSiBoardType, identity.boardType);
    put(data, kSiModuleFirmware, identity.moduleFirmware);
    // With the default 30 bytes, offsets 24 and 25 fit; a length of 24 drops both.
    put(data, kSiHardware, identity.hardware);
    return dollarFrame("SI", data);
}

}  // namespace receiver_sim
