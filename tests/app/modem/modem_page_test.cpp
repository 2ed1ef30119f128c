// The modem pages against the simulated receiver: what goes over the wire
// and what the window shows of the receiver's replies, in both releases.
#include "app/link/ReceiverFrames.h"
#include "tests/app/support/PageWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QCheckBox>
#include <QLabel>

using namespace pagetest;
using receiver_sim::ModemState;

namespace {

// Each of the six modem handlers must show this text once on a closed port. It is compared byte
// for byte with the recorded dialog texts.
const std::string kPortClosed = "串口未打开!请先打开串口";

// Adds helpers that start one modem command and then wait on the status line, because the
// simulated receiver answers asynchronously.
class ModemPageTest : public PageWindowTest {
protected:
    // Waits until the status line shows text.
    bool statusBecomes(const TForm1& form, const std::string& text)
    {
        // Keeps the Qt event loop turning so the reply can be read and shown. It returns false if
        // the text never appears, and callers turn that into a test failure.
        return runEventLoopUntil([&] { return form.Label1->text() == u(text); });
    }

    // Writes the block from the window and waits for the receiver to confirm.
    std::string writtenBlock(TForm1& form)
    {
        // Clearing first matters: the status may already hold the same text from an earlier
        // command, and the wait would then pass before this write had been answered.
        form.Label1->clear();
        form.Button12Click();
        EXPECT_TRUE(statusBecomes(form, "参数设置成功！"));
        // Returns the block as the simulator stored it rather than what the window meant to send,
        // so the checks see the receiver's side of the write.
        return sim.modem().get().block;
    }

    void readBlock(TForm1& form)
    {
        form.Label1->clear();
        form.Button11Click();
        EXPECT_TRUE(statusBecomes(form, "参数读取完毕！"));
    }
};

TEST_F(ModemPageTest, ReadingSilencesCom1AsksForTheBlockAndShowsIt)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        auto form = openedWindow(*release);
        // The fields are emptied so that the values checked afterwards can only have come from the
        // read reply.
        for (QLineEdit* edit : {form->Edit5, form->Edit7, form->Edit11, form->Edit12, form->Edit13})
            edit->clear();
        readBlock(*form);

        // The read silences COM1 with a text command first, then sends an empty GC request; any
        // other order or extra byte fails this equality.
        EXPECT_EQ(sim.received(), std::string("unlogall com1\r\n") + receiver_sim::dollarFrame("GC", ""));
        EXPECT_EQ(form->ComboBox2->currentIndex(), 1);
        EXPECT_EQ(form->ComboBox3->currentIndex(), 0);
        EXPECT_EQ(form->Edit5->text(), "0020001");
        EXPECT_EQ(form->Edit6->text(), "001");
        EXPECT_EQ(form->Edit7->text(), "192.0.2.20");
        EXPECT_EQ(form->Edit8->text(), "9000");
        EXPECT_EQ(form->Edit10->text(), "CMNET");
        EXPECT_EQ(form->Edit11->text(), "123");
        EXPECT_EQ(form->Edit12->text(), "739");
        EXPECT_EQ(form->Edit13->text(), "RTCM");
        EXPECT_TRUE(form->Edit5->isEnabled()) << "the page state is applied";
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(ModemPageTest, TheWrittenBlockHasTheReleasesLengthAndReadsBackTheSame)
{
    const struct {
        const Release* release;
        std::uint8_t hostFirmware;
        std::size_t length;
    } cases[] = {
        {&Release::current(), 13, 190}, {&Release::current(), 12, 119},
        {&Release::earlier(), 13, 160}, {&Release::earlier(), 12, 119},
    };
    // Firmware 12 gives a 119-byte block in both releases. Firmware 13 gives 190 bytes in the
    // current release and 160 in the earlier one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release->version + " firmware " + std::to_string(c.hostFirmware));
        auto form = openedWindow(*c.release);
        form->HostFirmwareVersion = c.hostFirmware;
        form->Edit5->setText("0020567");
        form->Edit11->setText("survey-user");
        form->Edit12->setText("secret12345");  // a login of 32 Base64 characters
        form->Edit13->setText("RTCM32");
        const std::string block = writtenBlock(*form);
        ASSERT_EQ(block.size(), c.length);
        // The length-3 constructor keeps the leading zero byte. "0020567" splits into 20 (0x00
        // 0x14) and 567. 567 is 0x237, which does not fit a byte, so only 0x37 = 55 is stored.
        EXPECT_EQ(block.substr(2, 3), std::string("\x00\x14\x37", 3)) << "567 keeps its low 8 bits";
        EXPECT_EQ(dialogs.texts().size(), c.release == &Release::earlier() ? 1u : 0u)
            << "the earlier release warns above 30 characters";

        dialogs.messages.clear();
        form->Edit5->clear();
        form->Edit11->clear();
        readBlock(*form);
        // The truncated byte from the write shows on read-back: 20 and 55 give "0020055", not the
        // typed "0020567".
        EXPECT_EQ(form->Edit5->text(), "0020055");
        EXPECT_EQ(form->Edit13->text(), "RTCM32");
        // Only the 190-byte block carries the whole login, so only then does the password field
        // read back unchanged.
        const bool wholeLogin = c.length == 190;
        EXPECT_EQ(form->Edit11->text(), "survey-user");
        if (wholeLogin)
            EXPECT_EQ(form->Edit12->text(), "secret12345");
        else
            EXPECT_NE(form->Edit12->text(), "secret12345") << "the login was cut";
    }
}

TEST_F(ModemPageTest, AnInvalidAddressIsWarnedAndSentAsAllOnes)
{
    auto form = openedWindow(Release::current());
    form->Edit7->setText("192.168.1.300");
    const std::string block = writtenBlock(*form);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"IP输入有误！"});
    // Bytes 6 to 9 of the block hold the address. The rejected text goes out as four 0xFF bytes,
    // and the warning is the only dialog.
    EXPECT_EQ(block.substr(6, 4), "\xFF\xFF\xFF\xFF");
    readBlock(*form);
    EXPECT_EQ(form->Edit7->text(), "255.255.255.255");
}

TEST_F(ModemPageTest, ARefusedBlockSendsNothingAndAnUnconvertibleNumberIsAnError)
{
    auto form = openedWindow(Release::current());
    form->Edit6->clear();
    form->Button12Click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"小组号为空！"});
    form->Edit6->setText("1x");
    // A group number that is not empty but does not convert escapes the handler as an Exception
    // instead of a dialog.
    EXPECT_THROW(form->Button12Click(), Exception);
    // The loop idles 200 ms so that a late write would reach the simulator before the received
    // bytes are checked.
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(sim.received(), "");
}

TEST_F(ModemPageTest, ApnAndBandAreWrittenAndReadBack)
{
    sim.modem().change([](ModemState& s) {
        s.moduleCode = 2;
        s.band = 5;
    });
    auto form = openedWindow(Release::current());  // module type 3: four bands
    // The user name is typed with 51 characters; the receiver's stored copy holds only the first
    // 50, as the next checks show.
    form->Edit21->setText(u(std::string(51, 'u')));
    form->Edit22->setText("apn-pw");
    form->Button20Click();
    ASSERT_TRUE(statusBecomes(*form, "参数设置成功！"));
    EXPECT_EQ(sim.modem().get().apnUser, std::string(50, 'u'));
    EXPECT_EQ(sim.modem().get().apnPassword, "apn-pw");
    form->Edit21->clear();
    form->Button21Click();
    ASSERT_TRUE(statusBecomes(*form, "参数读取完毕！"));
    EXPECT_EQ(form->Edit21->text(), u(std::string(50, 'u')));

    form->Button29Click();
    ASSERT_TRUE(statusBecomes(*form, "参数读取完毕！"));
    EXPECT_EQ(form->ComboBox5->currentIndex(), 1) << "module code 2: band 5 is item 1";

    // Clears the received bytes so the comparison below sees the band frame alone.
    sim.clearReceived();
    form->ComboBox5->setCurrentIndex(3);
    form->Button28Click();
    ASSERT_TRUE(statusBecomes(*form, "参数设置成功！"));
    // The explicit length 11 keeps the embedded zero bytes. The chosen item 3 goes out in the
    // frame's payload.
    EXPECT_EQ(sim.received(), std::string("$$GF\x02\x00\x03\x00\x00\r\n", 11));
}

TEST_F(ModemPageTest, CommandsOnAClosedPortSendNothing)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        TForm1 form(*release);
        dialogs.messages.clear();
        for (auto handler : {&TForm1::Button11Click, &TForm1::Button12Click, &TForm1::Button20Click,
                             &TForm1::Button21Click, &TForm1::Button28Click, &TForm1::Button29Click})
            (form.*handler)();
        // The six handlers each show the closed-port text once, in call order. The status line
        // gets its own closed-port wording from the same calls.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>(6, kPortClosed));
        EXPECT_EQ(form.Label1->text(), u("通讯串口没有打开！"));
    }
    EXPECT_EQ(sim.received(), "");
}

TEST_F(ModemPageTest, TypingChecksWarnAndLeaveTheText)
{
    TForm1 form(Release::current());
    form.Edit5->clear();
    // typeInto goes through the typing checks, unlike setText. Seven digits raise no warning, but
    // the eighth digit on the next line does.
    typeInto(form.Edit5, "0020001");
    EXPECT_TRUE(dialogs.texts().empty());
    typeInto(form.Edit5, "9");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"用户组号超过长度！"});
    // The warning leaves the over-long text in the field; nothing is removed.
    EXPECT_EQ(form.Edit5->text(), "00200019");

    dialogs.messages.clear();
    form.Edit7->clear();
    typeInto(form.Edit7, "1.a");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"不能输入非数字字符！"});
    EXPECT_EQ(form.Edit7->text(), "1.a");

    dialogs.messages.clear();
    form.Edit9->setText("not digits");
    form.Edit6->setText("12345");
    EXPECT_TRUE(dialogs.texts().empty()) << "texts the program sets are not checked";
}

}  // namespace
