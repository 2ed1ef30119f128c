// The internal radio's group of the main window, in both releases, against
// the simulated receiver's radio on a real pseudo-terminal: the bytes its
// buttons put on the wire, the unlock dialog in front of both writes, and
// what the window makes of the radio's replies.
#include "app/window/Unit2.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ByteString.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tests/support/WaitUntil.h"
#include "tools/receiver-sim/Radio.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>

using namespace std::chrono_literals;
using receiver_sim::Fault;
using receiver_sim::RadioTable;
using receiver_sim::radioFrame;
using receiver_sim::radioKey;

namespace {

using testsupport::bytes;

// The fixed read and query request frames. Since received bytes are cleared only on request,
// comparing the wire with one of these proves nothing else went out since the last clear.
const std::string kRead = bytes({0x96, 0x05, 0x80, 0x63, 0x00, 0x00, 0x70});
const std::string kQuery = bytes({0x96, 0x05, 0x80, 0x72, 0x00, 0x00, 0x61});
// Texts compared against dialogs and the status label; kReadAwaited is what the status shows while
// a table read is unanswered.
const std::string kPortClosed = "串口未打开!请先打开串口";
const std::string kAllDefaults = "读回频率成功，而且频率值为默认值！";
const std::string kTableRead = "读回各频道频率成功!";
const std::string kReadAwaited = "正在读回频率参数......";

std::string airBaudWrite(int rate)
{
    // The air-baud write request, framed by the simulator under letter p, so the whole wire can be
    // compared in one call.
    return radioFrame('p', bytes({0x37, 0xEE, 0xED, 0x17, rate}));
}

std::string tableWrite(const RadioTable& table)
{
    // The table write request: the 80 slot bytes of the simulator's reply for this table, reframed
    // under letter a.
    return radioFrame('a', receiver_sim::radioTableReply(table).substr(6, 80));
}

class RadioPageTest : public ReceiverWindowTest, public ::testing::WithParamInterface<const Release*> {
protected:
    // Both writes ask this dialog for the unlock text, so the pointer is set before any test
    // clicks.
    RadioPageTest() { form.UnlockDialog = &unlockDialog; }

    // Opens the port (identification included) and forgets what that sent and showed.
    void open()
    {
        ReceiverWindowTest::open(form);
        ASSERT_TRUE(form.ZelCommDevice1->fGetActive());
        // Identification runs as part of opening, so its traffic and messages are dropped, leaving
        // each test only its own.
        sim.clearReceived();
        dialogs.messages.clear();
    }

    bool waitForMessages(std::size_t count)
    {
        return runEventLoopUntil([&] { return dialogs.messages.size() >= count; });
    }

    // Each radio reply is a package that does not start with "$$", so the
    // dispatcher echoes it: a new line of the display means it was handled.
    bool waitForEchoes(int count)
    {
        return runEventLoopUntil([&] { return echoedLines() >= count; });
    }

    int echoedLines() const
    {
        // An empty QTextDocument still has one block, so the empty check keeps a blank display at
        // zero echoes.
        return form.Memo1->toPlainText().isEmpty() ? 0 : form.Memo1->document()->blockCount();
    }

    void unlockWith(const char* text)
    {
        // The script runs once the dialog goes modal. It types the text and clicks Button1, which
        // submits it; Button2 cancels instead.
        dialogs.modalScripts.push_back([this, text](platform::ModalForm&) {
            unlockDialog.Edit1->setText(text);
            unlockDialog.Button1->click();
        });
    }

    // Column 1 holds transmit texts and column 2 receive texts; row r is channel r − 1, with row 0
    // holding the titles.
    QString cell(int col, int row) const { return form.StringGrid2->Cells(col, row); }

    // Made after the fixture installed the GUI queue, which its device takes.
    TForm1 form{*GetParam()};
    TForm2 unlockDialog;
};

TEST_P(RadioPageTest, WithThePortClosedEveryCommandButTheDefaultsIsRefused)
{
    // Pass-through, read, table write, query and air-baud write all need the port open.
    for (QPushButton* button : {form.Button16, form.Button13, form.Button14, form.Button19, form.Button18}) {
        dialogs.messages.clear();
        button->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kPortClosed}) << button->objectName().toStdString();
    }
    dialogs.messages.clear();
    // The defaults button works with the port closed because it only fills the grid and combo, so
    // no unlock dialog runs and nothing is sent.
    form.Button15->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"该表默认的是 460MHZ 内置电台的频率，请注意！ "});
    EXPECT_EQ(dialogs.modalRuns, 0);
    EXPECT_EQ(sim.received(), "");
}

TEST_P(RadioPageTest, DefaultsFillBothColumnsAndSetTheAirBaudTo19200)
{
    // Index 0 is set first so the defaults' change to 19200 is visible; RadioButton2 picks the 230
    // band.
    form.ComboBox4->setCurrentIndex(0);
    form.RadioButton2->setChecked(true);
    form.Button15->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"该表默认的是 230MHZ 内置电台的频率，请注意！ "});
    EXPECT_EQ(cell(1, 1), "230.625");
    // Channel 8 receive: 230625 + 8 × 100 = 231425 kHz.
    EXPECT_EQ(cell(2, 9), "231.425");
    EXPECT_EQ(cell(1, 16), "232.125");
    EXPECT_EQ(cell(2, 16), "232.125");
    EXPECT_EQ(form.ComboBox4->currentText(), "19200");

    form.RadioButton1->setChecked(true);
    form.Button15->click();
    EXPECT_EQ(cell(1, 1), "459.225");
    EXPECT_EQ(cell(2, 16), "460.725");
}

TEST_P(RadioPageTest, PassThroughCodeFollowsTheBoardType)
{
    // Board type 51 gets pass-through code 0x01 and board type 7 gets 0x0A, each with its own
    // status text.
    sim.setIdentity({.boardType = 51});
    open();
    form.Button16->click();
    EXPECT_EQ(receivedAtLeast(10), bytes({0x24, 0x24, 0x47, 0x51, 0x01, 0x00, 0x01, 0x16, 0x0D, 0x0A}));
    EXPECT_EQ(form.Label1->text(), u("主机已进入数据链直通方式！"));

    sim.setIdentity({.boardType = 7});
    form.Button17Click();
    // What Button17Click sent is cleared, so only the second pass-through request is compared.
    sim.clearReceived();
    form.Button16->click();
    EXPECT_EQ(receivedAtLeast(10), bytes({0x24, 0x24, 0x47, 0x51, 0x01, 0x00, 0x0A, 0x1D, 0x0D, 0x0A}));
    EXPECT_EQ(form.Label1->text(), u("主机模块已进入数据链直通方式！"));
    // The receiver records the request before it acts on it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return sim.radio().passThroughCode() == 10; }));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_P(RadioPageTest, ReadBackFillsTheGridAndChecksItAgainstTheChosenDefaults)
{
    open();
    form.Button13->click();
    EXPECT_EQ(receivedAtLeast(7), kRead);
    // The check dialog is awaited because the reply is handled on the event loop after the click
    // returns.
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kAllDefaults});
    EXPECT_EQ(form.Label1->text(), u(kTableRead));
    EXPECT_EQ(cell(1, 1), "459.225");
    EXPECT_EQ(cell(2, 8), "459.925");
    EXPECT_EQ(cell(1, 16), "460.725");

    RadioTable changed = receiver_sim::defaultRadioTable();
    // Channel 12 transmit becomes 9225, shown as 230.625, and channel 3 transmit becomes 0, shown
    // as 000.000. Channel 7 receive moves one step, 459925 + 25 = 459950 kHz, shown as 459.95.
    // Channels 12 and 3 are listed in ascending order.
    changed.transmit[12] = 9225;
    changed.transmit[3] = 0;
    changed.receive[7] += 1;
    sim.radio().setTable(changed);
    dialogs.messages.clear();
    form.Button13->click();
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"请注意:频道 3, 12,  发射频率非默认值！",
                                                         "请注意:频道 7,  接收频率非默认值！"}));
    EXPECT_EQ(cell(1, 4), "000.000");
    EXPECT_EQ(cell(2, 4), "459.525");
    EXPECT_EQ(cell(2, 8), "459.95");
    EXPECT_EQ(cell(1, 13), "230.625");

    RadioTable mhz230;
    for (std::size_t channel = 0; channel < 16; ++channel)
        mhz230.transmit[channel] = mhz230.receive[channel] = static_cast<std::uint16_t>(9225 + 4 * channel);
    sim.radio().setTable(mhz230);
    form.RadioButton2->setChecked(true);
    dialogs.messages.clear();
    form.Button13->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kAllDefaults});
    EXPECT_EQ(cell(2, 16), "232.125");
}

TEST_P(RadioPageTest, TableWriteSendsTheGridWithSlotsSixteenToNineteenZero)
{
    RadioTable before = receiver_sim::defaultRadioTable();
    // Slots 18 and 19 start non-zero so the test can see the write clear them.
    before.transmit[18] = before.receive[19] = 0x1234;
    sim.radio().setTable(before);
    open();
    form.Button15->click();
    // Each edited cell follows the cell parser: X and 45X.225 send 0, 230.625 sends 9225, and
    // 9999999 sends 399999 truncated to 16 bits.
    form.StringGrid2->SetCells(1, 3, "X");
    form.StringGrid2->SetCells(2, 6, "230.625");
    form.StringGrid2->SetCells(1, 10, "45X.225");
    form.StringGrid2->SetCells(2, 16, "9999999");
    dialogs.messages.clear();
    unlockWith("marigold");
    form.Button14->click();

    RadioTable expected = receiver_sim::defaultRadioTable();
    expected.transmit[2] = 0;
    expected.receive[5] = 9225;
    expected.transmit[9] = 0;
    expected.receive[15] = 399999 & 0xFFFF;
    // 87 bytes is the whole table write: header, 40 slots and checksum.
    const std::string wire = receivedAtLeast(87);
    EXPECT_EQ(wire.substr(0, 6), bytes({0x96, 0x55, 0x80, 0x61, 0x00, 0x00}));
    EXPECT_EQ(wire, tableWrite(expected));
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"写频道频率成功!"});
    EXPECT_EQ(form.Label1->text(), u("写频道频率成功!"));
    EXPECT_EQ(sim.radio().table(), expected);
    // The simulator took the request as well formed.
    EXPECT_EQ(sim.radio().refusedRequests(), 0u);
}

TEST_P(RadioPageTest, ABadCellIsNamedAndNothingIsSent)
{
    open();
    form.Button15->click();
    // Each case makes one cell bad in a fresh defaults grid. The message names channel row − 1 and
    // the column's direction, and a length fault adds a line break before the format help.
    const struct {
        int col, row;
        const char* text;
        std::string message;
    } cases[] = {
        {2, 5, "", "频道4接收频率输入有误！\r\n"},
        {1, 1, "459.22", "频道0发射频率输入有误！\r\n"},
        {1, 16, "460,725", "频道15发射频率输入有误！"},
        {2, 12, "四59.25", "频道11接收频率输入有误！"},
    };
    for (const auto& c : cases) {
        form.Button15->click();
        form.StringGrid2->SetCells(c.col, c.row, u(c.text));
        dialogs.messages.clear();
        unlockWith("marigold");
        form.Button14->click();
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{c.message + "频率格式为:xxx.xxx(x只能是0~9数字）\r\n必须按格式输入！"});
    }
    // Received bytes were never cleared, so any write sent earlier would come before the read and
    // break the comparison.
    form.Button13->click();
    EXPECT_EQ(receivedAtLeast(7), kRead) << "only the read that followed went out";
}

TEST_P(RadioPageTest, WithoutTheUnlockTextNeitherWriteSendsAnything)
{
    open();
    for (QPushButton* write : {form.Button14, form.Button18}) {
        // The first attempt cancels the dialog; the second enters the unlock text in different
        // case, which is refused with a message.
        dialogs.modalScripts.push_back([this](platform::ModalForm&) { unlockDialog.Button2->click(); });
        write->click();
        dialogs.modalScripts.push_back([this](platform::ModalForm&) {
            unlockDialog.Edit1->setText("Marigold");
            unlockDialog.Button1->click();
        });
        write->click();  // left open after the refusal, then closed
    }
    // Each button opened the dialog twice: the cancel shows no message, and the wrong text shows
    // one.
    EXPECT_EQ(dialogs.modalRuns, 4);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, "密码错误！"));
    form.Button13->click();
    EXPECT_EQ(receivedAtLeast(7), kRead) << "only the read that followed went out";
}

TEST_P(RadioPageTest, UnlockDialogOpensWithAnEmptyEdit)
{
    open();
    unlockDialog.Edit1->setText("marigold");
    QString seen = "not run";
    // The script records the edit as the dialog opens, proving that text typed beforehand is
    // cleared.
    dialogs.modalScripts.push_back([&](platform::ModalForm&) { seen = unlockDialog.Edit1->text(); });
    form.Button18->click();
    EXPECT_EQ(seen, "");
}

TEST_P(RadioPageTest, AirBaudWriteIsFollowedByTheQueryHalfASecondLater)
{
    open();
    for (const auto& [index, rate, rateText] :
         {std::tuple{0, 0x55, "9600"}, {1, 0x40, "19200"}, {-1, 0x40, "19200"}}) {
        SCOPED_TRACE(index);
        form.ComboBox4->setCurrentIndex(index);
        sim.clearReceived();
        dialogs.messages.clear();
        form.Label1->clear();
        unlockWith("marigold");
        const auto start = std::chrono::steady_clock::now();
        form.Button18->click();
        // The click itself sends the query half a second after the write, so it returns no sooner
        // than 500 ms.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
        // 19 bytes are the 12-byte write followed by the 7-byte query.
        EXPECT_EQ(receivedAtLeast(19), airBaudWrite(rate) + kQuery);
        ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u(std::string("现用电台空中波特率:") + rateText); }));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"写电台空中波特率成功!"});
        EXPECT_EQ(sim.radio().airRate(), rate);
    }
}

TEST_P(RadioPageTest, QueryShowsTheRateInUse)
{
    // The simulator's rate byte 0x55 reads back as 9600.
    sim.radio().setAirRate(0x55);
    open();
    form.Button19->click();
    EXPECT_EQ(receivedAtLeast(7), kQuery);
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("现用电台空中波特率:9600"); }));
    EXPECT_TRUE(dialogs.texts().empty());
}

// A reply with another letter and a table cut short are ignored; bytes after
// a whole table and a wrong checksum are not looked at.
TEST_P(RadioPageTest, FaultyTableRepliesAreIgnoredOrReadAsFarAsTheyGo)
{
    open();
    const std::string table = receiver_sim::radioTableReply(receiver_sim::defaultRadioTable());
    // Each case answers the read with a crafted reply. A wrong letter, or a reply cut at 77 bytes,
    // leaves the grid and status untouched. Letter b is taken as a table-write acknowledgement.
    // Trailing bytes or a too-small length byte don't stop the table being read.
    const struct {
        const char* what;
        std::string reply;
        const char* firstCell;
        std::string status;
    } cases[] = {
        {"another letter", radioFrame('x', table.substr(6, 80)), "keep", kReadAwaited},
        {"the table write's letter", radioFrame('b', table.substr(6, 80)), "keep", "写频道频率成功!"},
        {"cut before the last receive slot", table.substr(0, 77), "keep", kReadAwaited},
        {"over-long", table + bytes({0x96, 0x05, 0x80}), "459.225", kTableRead},
        {"length byte too small", bytes({0x96, 0x05}) + table.substr(2), "459.225", kTableRead},
    };
    // Every reply, handled or ignored, adds one display line, so the running count shows when each
    // was processed.
    int echoes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.StringGrid2->SetCells(1, 1, "keep");
        form.Label1->clear();
        // The reply is captured by copy so the handler doesn't refer to the loop's case.
        sim.setHandler(radioKey('c'), [reply = c.reply](const receiver_sim::Request&) { return reply; });
        form.Button13->click();
        ASSERT_TRUE(waitForEchoes(++echoes));
        EXPECT_EQ(cell(1, 1), c.firstCell);
        EXPECT_EQ(form.Label1->text(), u(c.status));
    }

    // Restores the radio's own answer before faults are put on it.
    sim.setHandler(radioKey('c'), [&](const receiver_sim::Request& request) { return sim.radio().answer(request); });
    sim.setFault(radioKey('c'), Fault{.wrongChecksum = true});
    form.StringGrid2->SetCells(1, 1, "keep");
    form.Button13->click();
    ASSERT_TRUE(waitForEchoes(++echoes));
    EXPECT_EQ(cell(1, 1), "459.225") << "the checksum is not verified";

    sim.setFault(radioKey('c'), Fault{.silent = true});
    form.StringGrid2->SetCells(1, 1, "keep");
    form.Label1->clear();
    form.Button13->click();
    // Waits until the read request has arrived, then spins the event loop for 300 ms so that any
    // reply would have been handled.
    receivedAtLeast(sim.received().size() + 7);
    runEventLoopUntil([] { return false; }, 300ms);
    EXPECT_EQ(cell(1, 1), "keep");
    EXPECT_EQ(form.Label1->text(), u(kReadAwaited));
}

// A request that the radio never answers says it awaits its answer, so no
// earlier answer's text stands over it.
TEST_P(RadioPageTest, ARequestSaysItAwaitsItsAnswerUntilTheAnswerComes)
{
    open();
    form.Button15->click();
    unlockWith("marigold");
    form.Button14->click();
    // A table write first leaves a success text, which every later request must replace.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("写频道频率成功!"); }));
    // Each case silences the letters of the replies its button expects. The air-baud write needs
    // both p and r because it also sends the query. The status must show the awaiting text at the
    // click and still show it after 300 ms.
    const struct {
        QPushButton* button;
        std::string silenced;
        bool unlocks;
        std::string awaiting;
    } cases[] = {
        {form.Button14, "a", true, "正在设置频率参数......"},
        {form.Button13, "c", false, kReadAwaited},
        {form.Button19, "r", false, "正在查询空中波特率......"},
        {form.Button18, "pr", true, "正在设置空中波特率......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaiting);
        for (const char letter : c.silenced)
            sim.setFault(radioKey(letter), Fault{.silent = true});
        if (c.unlocks)
            unlockWith("marigold");
        dialogs.messages.clear();
        sim.clearReceived();
        c.button->click();
        EXPECT_EQ(form.Label1->text(), u(c.awaiting));
        receivedAtLeast(7);
        runEventLoopUntil([] { return false; }, 300ms);
        EXPECT_EQ(form.Label1->text(), u(c.awaiting));
        EXPECT_TRUE(dialogs.texts().empty());
        // Faults are cleared so the next case's other replies flow again.
        sim.clearFaults();
    }
}

// Every test runs against both releases, named Current and Earlier.
INSTANTIATE_TEST_SUITE_P(BothReleases, RadioPageTest, ::testing::Values(&Release::current(), &Release::earlier()),
                         [](const auto& info) { return info.param == &Release::current() ? "Current" : "Earlier"; });

}  // namespace
