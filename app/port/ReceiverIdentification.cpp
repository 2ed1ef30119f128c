// Identification of the receiver: its instrument and product information
// fill the group "主机信息", the status bar and the modem page's module
// type, and leave the state later commands read.
#include "app/window/TForm1.h"

#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace IdentificationReplies;
using platform::fromGbk;
using platform::qtText;

namespace {

constexpr std::uint32_t kIdentificationDeadlineMs = 3000;
constexpr std::size_t kProductInfoBytesAfterHead = 20;

}  // namespace

void TForm1::showIdleReceiverInfo()
{
    Label26->setText(qtText("主板类型:"));
    Label32->setText(qtText("固件版本:"));
    Label34->setText(qtText("PSN:"));
    Label29->setText(qtText("模块固件版本:"));
    Label30->setText(qtText("硬件版本:"));
    Label22->setText(qtText("主机固件版本:"));
    Label21->setText(qtText("机号:"));
}

// The instrument information comes first. Answered, the current release
// adds the product information and the earlier one stops there. Unanswered,
// the receiver is taken for a 7-character one: after opening, the product
// information is asked for anyway, and the earlier release asks its own
// instrument query before it, also on refresh.
void TForm1::identifyReceiver(bool afterOpen)
{
    MachineNumberLength = 0;
    ReadInstrumentInfo();
    if (MachineNumberLength != 0) {
        if (!release_.earlierIdentification)
            ReadProductInfo();
        return;
    }
    if (!afterOpen && !release_.earlierIdentification)
        return;
    MachineNumberLength = 7;
    if (release_.earlierIdentification)
        ReadEarlierInstrumentInfo();
    ReadProductInfo();
}

void TForm1::Button17Click()
{
    showIdleReceiverInfo();
    Label35->setText(qtText("GPRS模块:"));
    ModuleType = 0xFF;
    GroupBox3->repaint();
    MachineNumberLength = 0;
    if (!portOpenOrSay())
        return;
    identifyReceiver(false);
}

int TForm1::ReadInstrumentInfo()
{
    const std::optional<AnsiString> reply = askReceiver(
        ReceiverFrames::BuildFrame("VC", ""), "$$VC",
        [](const ReceiverFrames::ReplyCollector& reply, std::uint32_t) {
            return ReceiverFrames::HasWholeFrameWithData(reply);
        },
        kIdentificationDeadlineMs);
    if (!reply)
        return 0;

    const InstrumentInfo info = IdentificationReplies::ReadInstrumentInfo(*reply);
    MachineNumber = info.machineNumber;
    MachineNumberLength = info.eightCharacters ? 8 : 7;
    const QString machineNumberText = qtText("机号:") + fromGbk(MachineNumber);
    Label19->setText(machineNumberText);
    Label21->setText(machineNumberText);
    const std::string hostFirmware = info.hostFirmware ? VersionText(*info.hostFirmware) : std::string();
    Label22->setText(qtText("主机固件版本:" + hostFirmware + FirmwareSuffix(info.suffixFlag, info.extraSuffix)));
    // A reply too short to name the board leaves the board type as it was.
    if (info.boardType)
        BoardType = *info.boardType;
    if (info.hasModuleVersions) {
        Label29->setText(qtText("模块固件版本:" + VersionText(info.moduleFirmware)));
        Label30->setText(qtText("硬件版本:" + VersionText(info.hardware)));
    }
    return info.eightCharacters ? 1 : 0;
}

void TForm1::ReadProductInfo()
{
    const std::optional<AnsiString> reply = askReceiver(
        ReceiverFrames::BuildFrame("SH", ""), "$$SH",
        [](const ReceiverFrames::ReplyCollector& reply, std::uint32_t) {
            return ReceiverFrames::HasBytesAfterHead(reply, kProductInfoBytesAfterHead);
        },
        kIdentificationDeadlineMs);
    if (!reply) {
        platform::dialogs().ShowMessage("读取产品信息超时！\r\n请检查接收机是否连接正确！");
        return;
    }

    const ProductInfo info = IdentificationReplies::ReadProductInfo(*reply);
    const AnsiString machineNumber = MachineNumberLength == 7   ? info.machineNumber
                                     : MachineNumberLength == 8 ? MachineNumber
                                                                : AnsiString();
    Label21->setText(qtText("机号:") + fromGbk(machineNumber));
    HostFirmwareVersion = info.hostFirmware;
    Label22->setText(qtText("主机固件版本:" + HostFirmwareText(info.hostFirmware)
                            + FirmwareSuffix(info.suffixFlag, info.extraSuffix)));
    ModuleType = info.moduleType;
    showGprsModule(ModuleType);
}

void TForm1::showGprsModule(std::uint8_t moduleType)
{
    const GprsModule module = GprsModuleOf(moduleType, release_.knowsOnlyEarlyModules);
    Label35->setText(qtText(module.label));
    if (!module.replacesBands)
        return;
    ComboBox5->clear();
    for (const std::string& band : module.bands)
        ComboBox5->addItem(qtText(band));
    ComboBox5->setCurrentIndex(module.selectedBand);
}
