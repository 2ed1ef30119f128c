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
// usual package interval, so the next upgrade starts clean.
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

using namespace FirmwareUpgrade;
using platform::qtText;
using platform::utf8Text;

namespace {

constexpr std::uint32_t kPauseAfterFirstStartFrameMs = 100;
constexpr long kHostUpgradePackageIntervalMs = 5;
constexpr long kPackageIntervalMs = 50;
constexpr const char* kFailedStatus = "升级过程中发生错误，请关闭接收机后重新升级！";
constexpr const char* kReadFailed = "读取升级文件出错，升级未完成！";
// Long enough for the user to switch the receiver on.
constexpr std::uint32_t kMostAnnouncingMs = 120'000;
// Each block is acknowledged once written; ten silent seconds mean the receiver stopped.
constexpr std::uint32_t kMostAcknowledgementWaitMs = 10'000;
constexpr const char* kNoAnswer = "接收机2分钟无应答，升级已停止！\r\n请检查接收机电源是否打开、串口选择是否正确。";
constexpr const char* kNoAnswerStatus = "接收机无应答，升级已停止！";
constexpr const char* kNoAcknowledgement = "接收机10秒未确认升级数据，升级已停止！\r\n请关闭接收机后重新升级。";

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
        UpgradeTarget = Target::Host;
        return;
    case 1:
        UpgradeTarget = Target::Module;
        return;
    default:
        platform::dialogs().ShowMessage("设备选择错误");
    }
}

void TForm1::Button4Click()
{
    if (!portOpenOrSay())
        return;
    const std::string path = utf8Text(Edit1->text());
    if (const std::optional<const char*> refusal = PathRefusal(path, UpgradeTarget)) {
        platform::dialogs().ShowMessage(*refusal);
        return;
    }
    UpgradeFamily = FamilyCode(path, *RfwPosition(path));
    if (!UpgradeFile.Open(path)) {
        platform::dialogs().ShowMessage("未能打开升级文件！");
        return;
    }
    // An empty file would end in a success with nothing sent.
    if (UpgradeFile.Size() == 0) {
        UpgradeFile.Close();
        platform::dialogs().ShowMessage("升级文件为空，无法升级！");
        return;
    }
    if (BoardType == 51)
        platform::dialogs().ShowMessage("请确认接收机电源已经关闭！");

    UpgradeAddress = StartAddress(UpgradeTarget);
    UpgradeReadPosition = 0;
    UpgradeBytesSent = 0;
    UpgradeBlockNumber = 0;
    UpgradeBlockLength = 0;
    UpgradeBlockBytesRead = 0;
    UpgradeFaultCounts = UpgradeFaults(release_.upgradeFaultsToFail);
    UpgradeFastMode = false;
    ProgressBar1->setRange(0, progressValue(UpgradeFile.Size()));
    ProgressBar1->setValue(0);

    UpgradeError = false;
    UpgradeMode = true;
    UpgradeAnnouncing = true;
    ZelCommDevice1->fSetUsePackage(true);
    Label1->setText(qtText("请打开接收机电源！"));
    UpgradeWaitTick = platform::tickCount();
    writeUpgradeBytes(StartFrame(0, UpgradeTarget));
    platform::sleepMs(kPauseAfterFirstStartFrameMs);
    Timer2->start();
    DisableButtons();
    Kt7->setEnabled(false);
}

// Timer2's upgrade half: start frames while announcing, and the deadlines
// that end an upgrade the receiver never takes up or leaves half done.
void TForm1::superviseUpgrade()
{
    const std::uint32_t waitedMs = platform::tickCount() - UpgradeWaitTick;
    if (UpgradeAnnouncing) {
        if (waitedMs >= kMostAnnouncingMs)
            failUpgrade(kNoAnswer, kNoAnswerStatus);
        else
            repeatStartFrame();
        return;
    }
    if (waitedMs >= kMostAcknowledgementWaitMs)
        failUpgrade(kNoAcknowledgement, kFailedStatus);
}

// The start frame again, with the file's trailer byte.
void TForm1::repeatStartFrame()
{
    const std::uint64_t size = UpgradeFile.Size();
    const std::optional<std::string> trailer =
        size >= kTrailerSize ? UpgradeFile.ReadAt(size - kTrailerSize, kTrailerSize) : std::string();
    writeUpgradeBytes(StartFrame(TrailerByte(trailer.value_or(std::string())), UpgradeTarget));
}

void TForm1::UpgradeReply(std::string_view package)
{
    if (const std::optional<StartAnswer> answer = DecodeStartAnswer(package)) {
        // Only the first answer counts: another one would send a block the
        // receiver did not ask for.
        if (UpgradeAnnouncing)
            startTransfer(*answer);
        return;
    }
    const std::optional<Acknowledgement> ack = DecodeAcknowledgement(package);
    if (!ack || UpgradeAnnouncing || !UpgradeMode)
        return;
    if (release_.upgradeAckNeedsMarker && ack->marker != 1)
        return;
    judgeAcknowledgement(*ack);
}

// Timer2 runs on through the transfer, to watch for acknowledgements.
void TForm1::startTransfer(const StartAnswer& answer)
{
    UpgradeAnnouncing = false;
    if (answer.family != UpgradeFamily) {
        failUpgrade("接收机硬件版本不匹配，无法升级！", "接收机硬件版本不匹配，无法升级！");
        return;
    }
    UpgradeFastMode = answer.fastMode && release_.offersFastUpgrade;
    // A family without a block layout would leave the upgrade waiting forever.
    if (!upgradeBlockFormat()) {
        failUpgrade("升级文件的固件类型无法识别，无法升级！", kFailedStatus);
        return;
    }
    if (UpgradeTarget == Target::Host && release_.quickensHostUpgrade)
        ZelCommDevice1->fSetPkgInterval(kHostUpgradePackageIntervalMs);
    if (UpgradeFastMode) {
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

void TForm1::judgeAcknowledgement(const Acknowledgement& ack)
{
    const bool addressMatches = ack.address == UpgradeAddress - UpgradeBlockLength;
    const Verdict verdict = UpgradeFaultCounts.Judge(ack.status, addressMatches);
    if (verdict.next == Verdict::Next::Fail) {
        failUpgrade(verdict.message, kFailedStatus);
        return;
    }
    SendUpgradeBlock();
}

std::optional<BlockFormat> TForm1::upgradeBlockFormat() const
{
    return FormatFor(UpgradeFamily, UpgradeFastMode);
}

void TForm1::SendUpgradeBlock()
{
    // A failed upgrade has already released the busy lock.
    if (UpgradeError || !UpgradeMode)
        return;
    const std::optional<BlockFormat> format = upgradeBlockFormat();
    if (!format)
        return;
    if (UpgradeFaultCounts.AnyFault() && UpgradeBlockNumber > 0) {
        UpgradeReadPosition -= UpgradeBlockBytesRead;
        UpgradeAddress -= static_cast<std::uint32_t>(UpgradeBlockLength);
        UpgradeBytesSent -= UpgradeBlockLength;
        --UpgradeBlockNumber;
    }
    // Never past the size the file had at the start: a file that grew
    // meanwhile is not sent in part, one that shrank is an error.
    const std::uint64_t left = UpgradeFile.Size() - std::min(UpgradeReadPosition, UpgradeFile.Size());
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(ReadSize(*format), left));
    const std::optional<std::string> data = UpgradeFile.ReadAt(UpgradeReadPosition, wanted);
    if (!data || data->size() != wanted) {
        failUpgrade(kReadFailed, kReadFailed);
        return;
    }
    if (data->empty()) {
        finishUpgrade();
        return;
    }
    writeUpgradeBytes(BuildBlock(*format, *data, UpgradeAddress, static_cast<std::uint16_t>(UpgradeBlockNumber)));
    UpgradeWaitTick = platform::tickCount();
    const std::size_t length = BlockLength(*format, data->size());
    UpgradeBlockBytesRead = data->size();
    UpgradeBlockLength = length;
    UpgradeReadPosition += data->size();
    ++UpgradeBlockNumber;
    UpgradeAddress += static_cast<std::uint32_t>(length);
    advanceUpgradeProgress(length);
}

void TForm1::advanceUpgradeProgress(std::size_t length)
{
    UpgradeBytesSent += length;
    if (UpgradeBytesSent < UpgradeFile.Size())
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
    UpgradeBlockNumber = 0;
    ProgressBar1->setValue(0);
    endUpgrade();
    Label1->setText(qtText("升级成功，重启接收机后新固件生效。"));
    platform::dialogs().ShowMessage("升级成功！重启接收机后新固件生效。");
}

void TForm1::failUpgrade(const char* message, const char* status)
{
    UpgradeError = true;
    endUpgrade();
    Label1->setText(qtText(status));
    platform::dialogs().ShowMessage(message);
}

void TForm1::endUpgrade()
{
    Timer2->stop();
    UpgradeMode = false;
    UpgradeAnnouncing = false;
    UpgradeFile.Close();
    EnableButtons();
    Kt7->setEnabled(true);
    if (release_.quickensHostUpgrade)
        ZelCommDevice1->fSetPkgInterval(kPackageIntervalMs);
    if (UpgradeFastMode) {
        UpgradeFastMode = false;
        const bool open = ZelCommDevice1->fGetActive();
        ZelCommDevice1->fSetBaud(br19200);
        ZelCommDevice1->fSetActive(open);
    }
}
