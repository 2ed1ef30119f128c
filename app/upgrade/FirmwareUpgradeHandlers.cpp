// The page "固件升级": a firmware file goes to the receiver's host board or
// its module. Start frames go out every 300 ms (Timer2) until the receiver,
// switched on by the user, answers with its hardware family; then the file
// goes block by block, each block sent only when the receiver's answer or
// acknowledgement asks for it. Neither wait is for ever: two minutes
// without an answer, or ten seconds without an acknowledgement, end the
// upgrade with a message.
//
// However an upgrade ends, it ends whole: no more start frames, the file
// closed, the busy lock released and the line back at 19200 baud with its
// usual package interval, so the next upgrade starts clean. The state of the
// upgrade is its session.
#include "app/window/TForm1.h"

#include "platform/system/Tick.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <variant>

using namespace FirmwareUpgrade;
using platform::qtText;
using platform::utf8Text;

namespace {

constexpr std::uint32_t kPauseAfterFirstStartFrameMs = 100;
constexpr long kHostUpgradePackageIntervalMs = 5;
constexpr long kPackageIntervalMs = 50;

int progressValue(std::uint64_t bytes)
{
    return static_cast<int>(std::min<std::uint64_t>(bytes, std::numeric_limits<int>::max()));
}

}  // namespace

void TForm1::Button3Click()
{
    if (!platform::dialogs().ExecuteOpen(OpenDialog1))
        return;
    Edit1->setText(qtText(OpenDialog1.FileName));
    Label1->setText(qtText("升级前请关闭接收机电源！"));
}

void TForm1::Kt7Change()
{
    switch (Kt7->currentIndex()) {
    case -1:
    case 0:
        Upgrade.SetTarget(Target::Host);
        return;
    case 1:
        Upgrade.SetTarget(Target::Module);
        return;
    default:
        platform::dialogs().ShowMessage("设备选择错误");
    }
}

void TForm1::Button4Click()
{
    if (!portOpenOrSay())
        return;
    if (const std::optional<const char*> refusal = Upgrade.OpenFile(utf8Text(Edit1->text()))) {
        platform::dialogs().ShowMessage(*refusal);
        return;
    }
    if (BoardType == 51)
        platform::dialogs().ShowMessage("请确认接收机电源已经关闭！");

    ProgressBar1->setRange(0, progressValue(Upgrade.FileSize()));
    ProgressBar1->setValue(0);
    ZelCommDevice1->fSetUsePackage(true);
    Label1->setText(qtText("请打开接收机电源！"));
    Upgrade.Start(release_.upgradeFaultsToFail, platform::tickCount());
    writeUpgradeBytes(Upgrade.FirstStartFrame());
    platform::sleepMs(kPauseAfterFirstStartFrameMs);
    Timer2->start();
    DisableButtons();
    Kt7->setEnabled(false);
}

// Timer2's tick for the upgrade: start frames while announcing, and the
// deadlines that end an upgrade the receiver never takes up or leaves half done.
void TForm1::superviseUpgrade()
{
    if (const std::optional<FirmwareUpgradeSession::Failure> failure = Upgrade.Overdue(platform::tickCount()))
        failUpgrade(*failure);
    else if (Upgrade.Announcing())
        writeUpgradeBytes(Upgrade.RepeatedStartFrame());
}

void TForm1::UpgradeReply(std::string_view package)
{
    if (const std::optional<StartAnswer> answer = DecodeStartAnswer(package)) {
        // Only the first answer counts: another one would send a block the
        // receiver did not ask for.
        if (Upgrade.Announcing())
            startTransfer(*answer);
        return;
    }
    const std::optional<Acknowledgement> ack = DecodeAcknowledgement(package);
    if (!ack || Upgrade.Announcing() || !Upgrade.Running())
        return;
    if (release_.upgradeAckNeedsMarker && ack->marker != 1)
        return;
    if (const std::optional<FirmwareUpgradeSession::Failure> failure = Upgrade.Judge(*ack))
        failUpgrade(*failure);
    else
        SendUpgradeBlock();
}

// Timer2 runs on through the transfer, to watch for acknowledgements.
void TForm1::startTransfer(const StartAnswer& answer)
{
    if (const std::optional<FirmwareUpgradeSession::Failure> failure =
            Upgrade.TakeAnswer(answer, release_.offersFastUpgrade)) {
        failUpgrade(*failure);
        return;
    }
    if (Upgrade.Target() == Target::Host && release_.quickensHostUpgrade)
        ZelCommDevice1->fSetPkgInterval(kHostUpgradePackageIntervalMs);
    if (Upgrade.FastMode()) {
        ZelCommDevice1->fSetBaud(br115200);
        try {
            ZelCommDevice1->fSetActive(true);
        } catch (...) {
            endUpgrade();
            throw;
        }
    }
    Label1->setText(qtText("升级中，不要关闭接收机和本软件，请稍候！"));
    SendUpgradeBlock();
}

void TForm1::SendUpgradeBlock()
{
    const FirmwareUpgradeSession::NextStep step = Upgrade.NextBlock();
    if (const auto* failure = std::get_if<FirmwareUpgradeSession::Failure>(&step)) {
        failUpgrade(*failure);
    } else if (std::holds_alternative<FirmwareUpgradeSession::Finished>(step)) {
        finishUpgrade();
    } else if (const auto* block = std::get_if<FirmwareUpgradeSession::Block>(&step)) {
        writeUpgradeBytes(block->bytes);
        Upgrade.BlockWritten(*block, platform::tickCount());
        advanceUpgradeProgress(block->length);
    }
}

void TForm1::advanceUpgradeProgress(std::size_t length)
{
    if (!Upgrade.AllSent())
        ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + progressValue(length)));
    else
        ProgressBar1->setValue(ProgressBar1->maximum());
}

void TForm1::writeUpgradeBytes(std::string_view bytes)
{
    try {
        writeToReceiver(bytes);
    } catch (...) {
        endUpgrade();
        throw;
    }
}

void TForm1::finishUpgrade()
{
    ProgressBar1->setValue(0);
    endUpgrade();
    Label1->setText(qtText("升级成功，重启接收机后新固件生效。"));
    platform::dialogs().ShowMessage("升级成功！重启接收机后新固件生效。");
}

void TForm1::failUpgrade(const FirmwareUpgradeSession::Failure& failure)
{
    endUpgrade();
    Label1->setText(qtText(failure.status));
    platform::dialogs().ShowMessage(failure.message);
}

void TForm1::endUpgrade()
{
    Timer2->stop();
    const bool wasFast = Upgrade.End();
    EnableButtons();
    Kt7->setEnabled(true);
    if (release_.quickensHostUpgrade)
        ZelCommDevice1->fSetPkgInterval(kPackageIntervalMs);
    if (wasFast) {
        const bool open = ZelCommDevice1->fGetActive();
        ZelCommDevice1->fSetBaud(br19200);
        ZelCommDevice1->fSetActive(open);
    }
}
