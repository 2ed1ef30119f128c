// The static logging parameters on the real window against the simulated
// receiver: wire bytes, replies into the boxes, and the boxes' checks.
#include "tests/support/EventLoopWait.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

using receiver_sim::dollarFrame;

// These are the two read requests, 9 bytes each, given explicit lengths because their length bytes
// are NUL.
const std::string kReadRequests = std::string("$$FJ\x00\x00\x0C\r\n", 9) + std::string("$$FK\x00\x00\x0D\r\n", 9);

class StaticParametersWindowTest : public ReceiverWindowTest {
protected:
    // The set frames the receiver got after a click on Button6.
    std::string setFrames(TForm1& form)
    {
        form.Button6Click();
        // 11 + 13 bytes are the FJ frame with interval and mask and the FK frame with prefix and
        // serial.
        return receivedAtLeast(11 + 13);
    }
};

TEST_F(StaticParametersWindowTest, ReadingSendsBothRequestsAndShowsTheReplies)
{
    sim.staticStore().setParameters({.interval = 5, .mask = 15, .prefix = "P", .serial = "042"});
    TForm1 form(Release::current());
    openQuietly(form);
    // Button5 reads the parameters. The serial box is filled last, so the test waits for it.
    form.Button5Click();

    EXPECT_EQ(receivedAtLeast(kReadRequests.size()), kReadRequests);
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Edit24->text() == "042"; }));
    EXPECT_EQ(form.Edit2->text(), "5");
    EXPECT_EQ(form.Edit3->text(), "15");
    EXPECT_EQ(form.Edit23->text(), "P");
    EXPECT_EQ(form.Label1->text(), u("已读取设置参数！"));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(StaticParametersWindowTest, ReadValuesBeyondTheChecksAreReset)
{
    // Both values are beyond the box checks. Each one is refused with its own dialog, and its box
    // is put back to the default.
    sim.staticStore().setParameters({.interval = 99, .mask = 90});
    TForm1 form(Release::current());
    openQuietly(form);
    form.Button5Click();

    ASSERT_TRUE(runEventLoopUntil([&] { return dialogs.texts().size() == 2; }));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"采集间隔不能大于60秒！", "截止角不能大于89度！"}));
    EXPECT_EQ(form.Edit2->text(), "5");
    EXPECT_EQ(form.Edit3->text(), "12");
}

TEST_F(StaticParametersWindowTest, SettingSendsTheCheckedValuesInBothReleases)
{
    const struct {
        const Release* release;
        const char* interval;
        const char* prefix;
        const char* serial;
        std::string data;  // interval, mask, prefix, serial
        std::vector<std::string> messages;
        const char* intervalAfter;
        const char* serialAfter;
    } cases[] = {
        {&Release::current(), "1", "_", "001", std::string("\x01\x0C_001", 6), {}, "1", "001"},
        {&Release::current(), "20", "", "7", std::string("\x05\x0C" "0007", 6), {"请输入有效值：1、5、10、15、30"}, "5", "007"},
        {&Release::current(), "30", "AB", "12", std::string("\x1E\x0C" "A012", 6), {}, "30", "012"},
        {&Release::current(), "", "_", "1234", std::string("\x05\x0C_123", 6), {"请输入有效值：1、5、10、15、30"}, "5", "1234"},
        {&Release::earlier(), "20", "_", "", std::string("\x14\x0C_000", 6), {}, "20", "000"},
        {&Release::earlier(), "", "_", "001", std::string("\x05\x0C_001", 6), {}, "5", "001"},
    };
    std::unique_ptr<TForm1> opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.release->version) + " " + c.interval + " " + c.serial);
        // A window is built only when the release changes. The old one is destroyed before the new
        // one is made, so two windows never exist at once.
        if (!opened || &opened->release() != c.release) {
            opened.reset();
            opened = std::make_unique<TForm1>(*c.release);
            openQuietly(*opened);
        }
        TForm1& form = *opened;
        sim.clearReceived();
        dialogs.messages.clear();
        // The status line is cleared so that the pending text checked below comes from this click.
        form.Label1->clear();
        form.Edit2->setText(c.interval);
        form.Edit23->setText(c.prefix);
        form.Edit24->setText(c.serial);

        // The first two data bytes go in the FJ frame and the rest in the FK frame.
        const std::string expected = dollarFrame("FJ", c.data.substr(0, 2)) + dollarFrame("FK", c.data.substr(2));
        EXPECT_EQ(setFrames(form), expected);
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_EQ(form.Edit2->text(), c.intervalAfter);
        EXPECT_EQ(form.Edit24->text(), c.serialAfter);
        if (std::string(c.prefix).empty()) {
            EXPECT_EQ(form.Edit23->text(), "0");
        }
        EXPECT_EQ(form.Label1->text(), u("设置截止角和采集间隔参数......"));
        // The pending text is replaced by the done text once the receiver acknowledges the set.
        ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("已设置截止角和采集间隔参数！"); }));
    }
}

TEST_F(StaticParametersWindowTest, TheIntervalExampleFrameEndsWithItsChecksum)
{
    TForm1 form(Release::current());
    openQuietly(form);
    form.Edit2->setText("1");
    form.Edit3->setText("12");
    const std::string frames = setFrames(form);
    // Interval 1 and mask 12 give the checksum 0x03: 0x46 ^ 0x4A ^ 0x02 ^ 0x01 ^ 0x0C.
    EXPECT_EQ(frames.substr(0, 11), std::string("\x24\x24\x46\x4A\x02\x00\x01\x0C\x03\x0D\x0A", 11));
}

TEST_F(StaticParametersWindowTest, TypingIsCheckedOnEveryChange)
{
    // The port is never opened, because the boxes are checked on each change of text alone.
    TForm1 form(Release::current());
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* message;
        const char* after;
    } cases[] = {
        {form.Edit2, "61", "采集间隔不能大于60秒！", "5"}, {form.Edit2, "60", nullptr, "60"},
        {form.Edit2, "1a", "不能输入非数字字符！", "5"},   {form.Edit3, "90", "截止角不能大于89度！", "12"},
        {form.Edit3, "89", nullptr, "89"},                   {form.Edit3, "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.messages.clear();
        // setText is enough to run the check, so each case needs no key events.
        c.box->setText(c.typed);
        EXPECT_EQ(dialogs.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(c.box->text(), c.after);
    }
}

TEST_F(StaticParametersWindowTest, AClosedPortIsToldAndNothingIsSent)
{
    TForm1 form(Release::current());
    // Reading and setting with the port closed each show the not-open text once.
    form.Button5Click();
    form.Button6Click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"串口未打开!请先打开串口", "串口未打开!请先打开串口"}));
    EXPECT_EQ(sim.received(), "");
}

}  // namespace
