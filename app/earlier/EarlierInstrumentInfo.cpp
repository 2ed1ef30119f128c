#include "app/earlier/EarlierInstrumentInfo.h"

#include "app/link/IdentificationReplies.h"

namespace IdentificationReplies {

namespace {

// Frame offsets.
constexpr std::size_t kSiMachineNumber = 6;
constexpr std::size_t kSiHostFirmware = 13;
constexpr std::size_t kSiBoardType = 14;
constexpr std::size_t kSiModuleFirmware = 30;
constexpr std::size_t kSiHardware = 31;
// A reply is taken after a second with only 22 bytes behind its head; the
// module versions count only when it reached both of them.
constexpr std::size_t kSiBytesWithModuleVersions = kSiHardware + 1;

constexpr std::uint8_t kBoardWithModuleVersions = 60;

}  // namespace

EarlierInstrumentInfo ReadEarlierInstrumentInfo(std::string_view reply)
{
    EarlierInstrumentInfo info;
    info.machineNumber = TextField(reply, kSiMachineNumber, 7);
    info.hostFirmware = ByteAt(reply, kSiHostFirmware);
    info.boardType = ByteAt(reply, kSiBoardType);
    if (reply.size() >= kSiBytesWithModuleVersions) {
        info.moduleFirmware = ByteAt(reply, kSiModuleFirmware);
        info.hardware = ByteAt(reply, kSiHardware);
    }
    return info;
}

std::optional<ModuleCaptions> EarlierModuleCaptions(const EarlierInstrumentInfo& info)
{
    if (info.boardType > kBoardWithModuleVersions)
        return std::nullopt;
    if (info.boardType < kBoardWithModuleVersions)
        return ModuleCaptions{"模块固件版本:?", "硬件版本:?"};
    // A hardware version counts only beside a module firmware version.
    const bool hasModule = info.moduleFirmware != 0;
    const bool hasHardware = hasModule && info.hardware != 0;
    return ModuleCaptions{"模块固件版本:" + (hasModule ? VersionText(info.moduleFirmware) : std::string()),
                          "硬件版本:" + (hasHardware ? VersionText(info.hardware) : std::string())};
}

}  // namespace IdentificationReplies
