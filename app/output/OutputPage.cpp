// The page "其它设置": GGA output on the receiver's COM1 or COM2, closing
// the board's output, the GPRS signal test, the text display and the
// receiver's sound switch. None of these awaits a reply.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "app/output/OutputCommands.h"
#include "platform/events/Dialogs.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::qtText;

namespace {

const std::string kPortClosedForSound = std::string(TForm1::kPortClosedText) + "!";
const char* const kStartSignalTest = "测试GPRS信号强度";
const char* const kPauseDisplay = "暂停显示";

}  // namespace

void TForm1::setUpOutputPage()
{
    connectButtons({{Button22, &TForm1::Button22Click}, {Button23, &TForm1::Button23Click},
                    {Button27, &TForm1::Button27Click}, {Button24, &TForm1::Button24Click},
                    {Button25, &TForm1::Button25Click}, {Button26, &TForm1::Button26Click},
                    {Button30, &TForm1::Button30Click}, {Button31, &TForm1::Button31Click}});
}

void TForm1::Button22Click()
{
    sendCommands({{ReceiverFrames::kCom1GgaFrame, 100}, {ReceiverFrames::kLogGpggaCom1, 100},
                  {ReceiverFrames::kSaveConfig, 0}});
}

void TForm1::Button23Click()
{
    sendCommands({{ReceiverFrames::kCom2GgaFrame, 100}, {ReceiverFrames::kLogGpggaCom2, 100},
                  {ReceiverFrames::kSaveConfig, 0}});
}

void TForm1::Button27Click()
{
    sendCommands({{ReceiverFrames::kUnlogall, 500}, {ReceiverFrames::kOutputOffFrame, 0}});
}

// The button's caption is the test's state.
void TForm1::Button24Click()
{
    if (!portOpenOrSay())
        return;
    const bool start = Button24->text() == qtText(kStartSignalTest);
    writeToReceiver(OutputCommands::SignalTestFrame(start));
    Label1->setText(qtText(start ? "已发GPRS查信号强度命令！\r\n" : "已停止GPRS查信号强度！\r\n"));
    Button24->setText(qtText(start ? "停止测试GPRS信号强度" : kStartSignalTest));
}

void TForm1::Button25Click()
{
    Memo1->clear();
}

// The button's caption is the pause state; what arrives during a pause is
// not kept.
void TForm1::Button26Click()
{
    const bool pause = Button26->text() == qtText(kPauseDisplay);
    Button26->setText(qtText(pause ? "继续显示" : kPauseDisplay));
    DisplayOn = !pause;
}

void TForm1::Button30Click()
{
    if (!portOpenOrSay(kPortClosedForSound))
        return;
    writeToReceiver(OutputCommands::SoundFrame(OutputCommands::kSoundOn));
    RadioButton3->setChecked(true);
    Label1->setText(qtText("打开声音成功!"));
}

void TForm1::Button31Click()
{
    if (!portOpenOrSay(kPortClosedForSound))
        return;
    writeToReceiver(OutputCommands::SoundFrame(release_.soundOffState));
    RadioButton3->setChecked(false);
    Label1->setText(qtText("关闭声音成功!"));
}

void TForm1::Label1Click()
{
}
