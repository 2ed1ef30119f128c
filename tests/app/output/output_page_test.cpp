// The output page against the simulated receiver: the exact commands, the
// GGA text in the display with pause and clear, the signal test and the
// sound switch, in both releases.
#include "app/link/ReceiverFrames.h"
#include "tests/app/support/PageWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace pagetest;
using ReceiverFrames::kCom1GgaFrame;
using ReceiverFrames::kCom2GgaFrame;
using ReceiverFrames::kOutputOffFrame;

namespace {

// Adds a count of the display's lines for checks that wait on new GGA sentences.
class OutputPageTest : public PageWindowTest {
protected:
    int memoLineCount(const TForm1& form) const
    {
        const QString text = form.Memo1->toPlainText();
        // Splitting an empty QString yields one empty element, so an empty display is counted as
        // zero lines, not one.
        return text.isEmpty() ? 0 : static_cast<int>(text.split('\n').size());
    }
};

TEST_F(OutputPageTest, OutputCommandsGoOutExactlyAndSwitchTheReceiversPorts)
{
    auto form = openedWindow(Release::current());
    // The two text commands carry a trailing zero byte that the explicit lengths 21 and 13 keep.
    // The 53 bytes awaited below leave 53 - 21 - 13 = 19 for the GGA frame.
    const std::string com1 = std::string(kCom1GgaFrame) + std::string("log gpgga ontime 1\r\n\0", 21)
                             + std::string("saveconfig\r\n\0", 13);
    form->Button22Click();
    EXPECT_EQ(receivedAtLeast(53), com1);
    EXPECT_TRUE(runEventLoopUntil([&] { return sim.outputs().get().com1Gga; }));

    sim.clearReceived();
    form->Button23Click();
    // 58 = 19 + 26 + 13: the COM2 command text is five characters longer than the COM1 one.
    EXPECT_EQ(receivedAtLeast(58), std::string(kCom2GgaFrame) + std::string("log com2 gpgga ontime 1\r\n\0", 26)
                                       + std::string("saveconfig\r\n\0", 13));
    EXPECT_TRUE(runEventLoopUntil([&] { return sim.outputs().get().com2Gga; }));

    sim.clearReceived();
    form->Button27Click();
    // 30 = 11 + 19: the unlog text with its zero byte, then the output-off frame.
    EXPECT_EQ(receivedAtLeast(30), std::string("Unlogall\r\n\0", 11) + std::string(kOutputOffFrame));
    EXPECT_TRUE(runEventLoopUntil([&] {
        const receiver_sim::OutputState outputs = sim.outputs().get();
        return !outputs.com1Gga && !outputs.com2Gga;
    }));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OutputPageTest, GgaTextIsShownUnlessPausedAndWhatCameMeanwhileIsNotBroughtBack)
{
    // A 100 ms sentence interval makes a few hundred milliseconds enough to see whether the
    // display grows.
    sim.setNmeaInterval(100ms);
    auto form = openedWindow(Release::current());
    form->Button22Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return memoLineCount(*form) >= 2; }));
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith("$GPGGA,"));

    form->Button26Click();
    EXPECT_EQ(form->Button26->text(), u("继续显示"));
    EXPECT_FALSE(form->DisplayOn);
    // The first 150 ms lets lines already in flight land before the count is taken. The 400 ms
    // after it would bring about four sentences if pausing did not hold them back.
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(150));
    const int linesWhenPaused = memoLineCount(*form);
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_EQ(memoLineCount(*form), linesWhenPaused);

    form->Button25Click();
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    form->Button26Click();
    EXPECT_EQ(form->Button26->text(), u("暂停显示"));
    ASSERT_TRUE(runEventLoopUntil([&] { return memoLineCount(*form) >= 1; }));
    // At most two lines shortly after continuing shows that the sentences dropped during the pause
    // are not replayed.
    EXPECT_LE(memoLineCount(*form), 2) << "only what arrives after continuing";
}

// A receiver left streaming fills the display no further than a terminal's
// scroll-back: the newest lines stay, the oldest go.
TEST_F(OutputPageTest, TheDisplayKeepsOnlyTheNewestTenThousandLines)
{
    TForm1 form(Release::current());
    // 10,050 sentences go straight to the dispatcher, so 50 more than the limit.
    for (int line = 0; line < 10'050; ++line)
        form.DispatchPackage("$GPGGA," + std::to_string(line) + "\r\n");
    const QStringList lines = form.Memo1->toPlainText().split('\n');
    EXPECT_EQ(lines.size(), 10'000);
    EXPECT_EQ(lines.front().toStdString(), "$GPGGA,50");
    EXPECT_EQ(lines.back().toStdString(), "$GPGGA,10049");
}

TEST_F(OutputPageTest, TheSignalTestTogglesItsCaptionAndFrames)
{
    auto form = openedWindow(Release::current());
    form->Button24Click();
    EXPECT_EQ(receivedAtLeast(10), std::string("$$GQ\x01\x00\x03\x14\r\n", 10));
    EXPECT_EQ(form->Button24->text(), u("停止测试GPRS信号强度"));
    EXPECT_EQ(form->Label1->text(), u("已发GPRS查信号强度命令！\r\n"));
    // The simulator answers the signal test with a CSQ line, which the display shows as its whole
    // text.
    ASSERT_TRUE(runEventLoopUntil([&] { return form->Memo1->toPlainText() == "+CSQ: 23,0"; }));

    sim.clearReceived();
    form->Button24Click();
    EXPECT_EQ(receivedAtLeast(10), std::string("$$GQ\x01\x00\x00\x17\r\n", 10));
    EXPECT_EQ(form->Button24->text(), u("测试GPRS信号强度"));
    EXPECT_EQ(form->Label1->text(), u("已停止GPRS查信号强度！\r\n"));
    EXPECT_TRUE(runEventLoopUntil([&] { return !sim.outputs().get().signalTest; }));
}

TEST_F(OutputPageTest, TheSoundSwitchSendsTheReleasesBytesAndShowsTheLastCommand)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        auto form = openedWindow(*release);
        form->Button30Click();
        EXPECT_EQ(receivedAtLeast(13), receiver_sim::dollarFrame("SI", "\xFF\xFF\xAA\xFF"));
        EXPECT_TRUE(form->RadioButton3->isChecked());
        EXPECT_EQ(form->Label1->text(), u("打开声音成功!"));

        sim.clearReceived();
        form->Button31Click();
        // Switching off sends 0x55 in the current release and 0x00 in the earlier one. Switching
        // on sends 0xAA in both.
        const char off = release == &Release::current() ? '\x55' : '\x00';
        EXPECT_EQ(receivedAtLeast(13), receiver_sim::dollarFrame("SI", std::string{'\xFF', '\xFF', off, '\xFF'}));
        EXPECT_FALSE(form->RadioButton3->isChecked());
        EXPECT_EQ(form->Label1->text(), u("关闭声音成功!"));
        // The simulator's stored value confirms that the receiver took the release's off byte.
        EXPECT_TRUE(runEventLoopUntil([&] { return sim.outputs().get().sound == static_cast<std::uint8_t>(off); }));
    }
}

TEST_F(OutputPageTest, OnAClosedPortCommandsSendNothingButTheDisplayButtonsWork)
{
    TForm1 form(Release::earlier());
    for (auto handler : {&TForm1::Button22Click, &TForm1::Button23Click, &TForm1::Button27Click,
                         &TForm1::Button24Click, &TForm1::Button30Click, &TForm1::Button31Click})
        (form.*handler)();
    const std::string closed = "串口未打开!请先打开串口";
    // Of the same six closed-port messages, only the two sound handlers add a second exclamation
    // mark.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{closed, closed, closed, closed, closed + "!", closed + "!"}));
    EXPECT_EQ(form.Button24->text(), u("测试GPRS信号强度"));
    form.Memo1->setPlainText("old");
    form.Button25Click();
    form.Button26Click();
    // Clearing and pausing change only the window, so they work on a closed port while nothing is
    // sent.
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(form.DisplayOn);
    EXPECT_EQ(sim.received(), "");
}

}  // namespace
