// The group "串行端口": opening and closing the port to the receiver, and
// restoring the receiver's own port to its default baud rate.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "platform/text/Exception.h"
#include "platform/text/NumberConversion.h"
#include "platform/serial/SerialTypes.h"
#include "platform/system/Tick.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using platform::qtText;

namespace {

constexpr std::uint32_t kRestoreBaudDeadlineMs = 15000;
constexpr const char* kDeviceLostMessage = "串口设备已断开，已关闭串口！\r\n请检查接收机连接后重新打开串口！";

// The digits after "COM"; anything else is a conversion error, which the
// application's exception display shows.
int portNumberOf(const std::string& portName)
{
    return platform::StrToInt(portName.size() > 3 ? std::string_view(portName).substr(3) : std::string_view());
}

}  // namespace

void TForm1::setUpPortGroup()
{
    ZelCommDevice1->OnPackage = [this](void* sender, int notifyType) { ZelCommDevice1Package(sender, notifyType); };
    ZelCommDevice1->OnCommNotify = [this](void* sender, int notifyType) {
        ZelCommDevice1CommNotify(sender, notifyType);
    };
    connectButtons(
        {{Button1, &TForm1::Button1Click}, {Button17, &TForm1::Button17Click}, {Button2, &TForm1::Button2Click}});
}

void TForm1::Button1Click()
{
    if (Button1->text() == qtText("打开串口"))
        openPort();
    else if (Button1->text() == qtText("关闭串口"))
        closePort();
}

void TForm1::openPort()
{
    const int portNumber = portNumberOf(platform::utf8Text(ComboBox1->currentText()));
    ZelCommDevice1->fSetPort(portNumber);
    try {
        ZelCommDevice1->fSetActive(true);
    } catch (const Exception& error) {
        platform::dialogs().ShowMessage("打开串口时发生错误: " + platform::utf8Text(platform::exceptionText(error))
                                        + "\r\n可能该串口不存在或正在使用中!");
        return;
    }
    showIdleReceiverInfo();
    GroupBox3->repaint();
    ComboBox1->setEnabled(false);
    Button1->setText(qtText("关闭串口"));
    Label1->setText(qtText("已打开串口") + QString::number(portNumber));
    Label1->repaint();

    // Silence the board's own output before asking who the receiver is.
    platform::sleepMs(100);
    writeToReceiver(ReceiverFrames::kUnlogallCom1OnOpen);
    platform::sleepMs(100);
    writeToReceiver(ReceiverFrames::kOutputOffFrame);
    platform::sleepMs(500);

    identifyReceiver(true);
}

void TForm1::closePort()
{
    ZelCommDevice1->fSetActive(false);
    // No page of a list being read can come any more, and none is asked for.
    FileList.End(false);
    Button1->setText(qtText("打开串口"));
    Label1->setText(qtText("已关闭串口!"));
    ComboBox1->setEnabled(true);
}

// A notification can be handled after the port was closed or opened anew;
// only a device lost from the port open now counts. A download or upgrade
// under way ends with it, since no reply can come to end it.
void TForm1::ZelCommDevice1CommNotify(void*, int NotifyType)
{
    if (!(NotifyType & platform::EV_ERR) || !ZelCommDevice1->fGetDeviceLost() || !ZelCommDevice1->fGetActive())
        return;
    closePort();
    std::string message = kDeviceLostMessage;
    if (Download.Running()) {
        if (const QString note = endDownload().message; !note.isEmpty())
            message += "\r\n" + platform::utf8Text(note);
    }
    if (Upgrade.Running())
        endUpgrade();
    platform::dialogs().ShowMessage(message);
}

void TForm1::Button2Click()
{
    if (!portOpenOrSay())
        return;
    Label1->setText(qtText("正在恢复仪器内部串口为默认，请稍候！"));
    Label1->repaint();
    const bool answered =
        awaitReplyUnderHourglass(ReceiverFrames::kRestoreBaudCommand, "$$SR", 0, kRestoreBaudDeadlineMs).has_value();
    // Only an answer tells that the receiver's port is back at its default.
    const char* const outcome = answered ? "已恢复仪器内部串口波特率为默认设置！" : "恢复波特率超时，接收机没有应答！";
    Label1->setText(qtText(outcome));
    platform::dialogs().ShowMessage(outcome);
}
