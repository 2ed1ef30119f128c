// The firmware upgrade page on the real window against the simulated
// receiver: start refusals, start frames, the three block layouts put
// together by the receiver byte for byte, retries and failures, and what an
// upgrade leaves behind however it ends, in both releases.
#include "tests/app/support/PageWindowTest.h"
#include "tests/support/TickSources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace pagetest;
using receiver_sim::UpgradeAck;
using receiver_sim::UpgradeState;

namespace {

namespace fs = std::filesystem;

// These texts are compared whole. kSuccess is the dialog after a finished upgrade and the Status
// texts are what Label1 shows. The other two are the dialogs raised by the two-minute and
// ten-second deadlines.
const std::string kSuccess = "升级成功！重启接收机后新固件生效。";
const std::string kFailedStatus = "升级过程中发生错误，请关闭接收机后重新升级！";
const std::string kNoAnswer = "接收机2分钟无应答，升级已停止！\r\n请检查接收机电源是否打开、串口选择是否正确。";
const std::string kNoAnswerStatus = "接收机无应答，升级已停止！";
const std::string kNoAcknowledgement = "接收机10秒未确认升级数据，升级已停止！\r\n请关闭接收机后重新升级。";

// The tick the upgrade's deadlines read: still unless a test moves it, and
// started near the counter's wrap so the deadlines are taken across it.
std::atomic<std::uint32_t> settableTick{0};
// Installed through TickSourceInstalled in the deadline tests. It returns only what the test
// stored, so time stands still between the test's steps.
std::uint32_t settableTickSource() { return settableTick.load(); }

// Repeatable file bytes. The i / 253 term shifts the pattern so that blocks at different offsets
// differ, and the seed keeps the files of different tests apart.
std::string content(std::size_t size, int seed = 0)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>((i * 13 + seed + i / 253) & 0xFF);
    return bytes;
}

// Start frames in what the receiver got, in order.
std::vector<std::string> startFrames(const std::string& received)
{
    std::vector<std::string> frames;
    // Searches again from one past each hit and takes ten bytes, the length of a start frame.
    for (std::size_t at = received.find("$$VS"); at != std::string::npos; at = received.find("$$VS", at + 1))
        frames.push_back(received.substr(at, 10));
    return frames;
}

class FirmwareUpgradeWindowTest : public PageWindowTest {
protected:
    // Writes the bytes to a file in the test folder and returns the full path for the path box. It
    // creates no folders, so subfolders must exist first.
    std::string firmware(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Edits the simulator's upgrade behaviour through its own change call.
    void script(const std::function<void(UpgradeState&)>& change)
    {
        sim.upgrade().change([&](UpgradeState& s) { change(s); });
    }

    // Presses Start as the user would. It sets Kt7 first (index 0 is host, 1 is module, as the
    // last test checks), then the path box, then clicks Button4.
    static void start(TForm1& form, const std::string& path, int target)
    {
        form.Kt7->setCurrentIndex(target);
        form.Edit1->setText(u(path));
        form.Button4Click();
    }

    // Spins the event loop until at least that many dialogs were shown; returns false on timeout.
    bool waitForMessages(std::size_t count, std::chrono::milliseconds timeout = 20s)
    {
        return runEventLoopUntil([&] { return dialogs.messages.size() >= count; }, timeout);
    }

    // Every trace of the upgrade is gone and the line is as before it.
    static void expectIdle(const TForm1& form)
    {
        // After any end, Timer2 must be stopped and the file closed. The port must be back at
        // 19200 with interval 50, yet still open.
        EXPECT_FALSE(form.Upgrade.Running());
        EXPECT_FALSE(form.Timer2->isActive());
        EXPECT_FALSE(form.Upgrade.FileOpen());
        EXPECT_TRUE(form.Kt7->isEnabled());
        EXPECT_TRUE(form.Button1->isEnabled()) << "the busy lock is released";
        EXPECT_TRUE(form.Button4->isEnabled());
        EXPECT_EQ(form.ZelCommDevice1->fGetPkgInterval(), 50);
        EXPECT_EQ(form.ZelCommDevice1->fGetBaud(), br19200);
        EXPECT_TRUE(form.ZelCommDevice1->fGetActive());
    }

    // Nothing more reaches the receiver for a while (two start-frame periods).
    void expectSilence()
    {
        // Counts the bytes received before and after a 700 ms wait; any start frame or block sent
        // after the end would grow the count.
        const std::size_t before = sim.received().size();
        runEventLoopUntil([] { return false; }, 700ms);
        EXPECT_EQ(sim.received().size(), before);
    }
};

TEST_F(FirmwareUpgradeWindowTest, StartRefusalsSendNothing)
{
    const std::string good = firmware("fw.098.rfw", content(64));
    fs::create_directory(folder.path() / "dir.098.rfw");
    const std::string empty = firmware("empty.098.rfw", "");
    fs::create_directory(folder.path() / "GM-receivers");
    struct Case {
        std::string path;
        int target;
        std::string message;
    };
    // Each case must show exactly its one message and start nothing. The cases are a wrong ending,
    // a wrong mark for the target, a missing path, a folder named like a firmware file, an empty
    // file, and GM folders where the file's own name still decides.
    const Case cases[] = {
        {(folder.path() / "fw.098.bin").string(), 0, "文件路径有误或者升级文件不是rfw文件！"},
        {firmware("ROM_GM.088.rfw", content(64)), 0, "请注意!当前文件不是主机固件!"},
        {good, 1, "请注意!当前文件不是模块固件!"},
        {(folder.path() / "missing.098.rfw").string(), 0, "未能打开升级文件！"},
        {(folder.path() / "dir.098.rfw").string(), 0, "未能打开升级文件！"},
        {empty, 0, "升级文件为空，无法升级！"},
        {firmware("GM-receivers/fw.098.rfw", content(64)), 1, "请注意!当前文件不是模块固件!"},
        {firmware("GM-receivers/ROM_GM.088.rfw", content(64)), 0, "请注意!当前文件不是主机固件!"},
    };
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        auto form = openedWindow(*release);
        for (const Case& c : cases) {
            SCOPED_TRACE(release->version + " " + c.path);
            dialogs.messages.clear();
            start(*form, c.path, c.target);
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
            EXPECT_FALSE(form->Upgrade.Running());
            EXPECT_TRUE(form->Button4->isEnabled());
        }
        // Gives any start frame time to go out before checking that the receiver got nothing.
        runEventLoopUntil([] { return false; }, 100ms);
        EXPECT_EQ(sim.received(), "");
    }

    // A window whose port was never opened refuses even a valid file.
    TForm1 closed(Release::current());
    dialogs.messages.clear();
    start(closed, good, 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"串口未打开!请先打开串口"});
}

TEST_F(FirmwareUpgradeWindowTest, StartFramesRepeatUntilTheReceiverAnswers)
{
    // The receiver stays silent, so the window keeps repeating start frames.
    script([](UpgradeState& s) { s.answersStart = false; });
    // The last four bytes XOR "R8tZ" to 01 02 62 61.
    std::string body = content(100);
    // Appends 01 02 62 61, then XORs them with the key, giving a trailer whose byte is 0x62.
    for (char c : std::string("\x01\x02\x62\x61", 4))
        body += c;
    for (int i = 0; i < 4; ++i)
        body[100 + i] ^= "R8tZ"[i];
    const std::string path = firmware("fw.098.rfw", body);
    for (int target : {0, 1}) {
        SCOPED_TRACE(target);
        sim.setIdentity({.boardType = 51});
        auto form = openedWindow(Release::current());
        // Module firmware needs GM in its own name, so the same body is written again under such a
        // name.
        const std::string file = target == 0 ? path : firmware("ROM_GM.098.rfw", body);
        start(*form, file, target);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"请确认接收机电源已经关闭！"}) << "a reminder only";
        ASSERT_TRUE(runEventLoopUntil([&] { return startFrames(sim.received()).size() >= 3; }));
        const std::vector<std::string> frames = startFrames(sim.received());
        // The first frame matches the bare StartFrame(0, target) bytes; later frames carry 0x62
        // from the trailer.
        EXPECT_EQ(frames[0], target == 0 ? std::string("\x24\x24\x56\x53\x01\x00\x01\x05\x0D\x0A", 10)
                                         : std::string("\x24\x24\x56\x53\x01\x00\x00\x04\x0D\x0A", 10));
        EXPECT_EQ(frames[1][5], 0x62) << "repeated frames carry the trailer byte";
        EXPECT_EQ(frames[2], frames[1]);
        EXPECT_EQ(form->Label1->text(), u("请打开接收机电源！"));
        EXPECT_FALSE(form->Button1->isEnabled()) << "the busy lock is on";
        EXPECT_FALSE(form->Kt7->isEnabled());
        EXPECT_TRUE(form->Upgrade.Running());
        // No block goes out before the receiver answers.
        EXPECT_EQ(sim.received().find("$$VX"), std::string::npos);
    }
}

// "GM" marks module firmware in the file's own name only: a folder above the
// file, such as a user's home, does not turn host firmware into module.
TEST_F(FirmwareUpgradeWindowTest, AFolderNamedWithTheModuleMarkDoesNotDecideTheTarget)
{
    // The receiver never answers, so only the start frame's target byte is checked.
    script([](UpgradeState& s) { s.answersStart = false; });
    fs::create_directory(folder.path() / "GMiller");
    const std::string host = firmware("GMiller/fw.098.rfw", content(64));
    const std::string module = firmware("GMiller/ROM_GM.088.rfw", content(64));
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        for (const auto& [file, target] : {std::pair{host, 0}, std::pair{module, 1}}) {
            SCOPED_TRACE(release->version + " " + file);
            dialogs.messages.clear();
            // A fresh window for each case, so each upgrade starts alone.
            auto form = openedWindow(*release);
            start(*form, file, target);
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
            EXPECT_TRUE(form->Upgrade.Running());
            ASSERT_TRUE(runEventLoopUntil([&] { return !startFrames(sim.received()).empty(); }));
            // Byte 6 is the target: 1 for the host file under GMiller, 0 for ROM_GM.
            EXPECT_EQ(startFrames(sim.received())[0][6], target == 0 ? 1 : 0) << "the target byte";
        }
    }
}

// The receiver stands on a port of its own here, so it can be unplugged.
TEST_F(FirmwareUpgradeWindowTest, AReceiverUnpluggedDuringTheUpgradeEndsItAndReleasesTheLock)
{
    // A second simulator, published in the port folder and picked by name in ComboBox1. Destroying
    // it takes the port away from under the window.
    auto unplugged = std::make_unique<receiver_sim::ReceiverSimulator>();
    unplugged->upgrade().change([](UpgradeState& s) { s.answersStart = false; });
    const std::string name = unplugged->publish(comDir.path());
    unplugged->start();
    TForm1 form(Release::current());
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(u(name)));
    form.Button1Click();
    ASSERT_TRUE(form.ZelCommDevice1->fGetActive());
    start(form, firmware("fw.098.rfw", content(100)), 0);
    ASSERT_TRUE(form.Upgrade.Running());

    // Destroying the simulator removes its end of the line, and the window has to notice and close
    // the port.
    unplugged.reset();
    // Button1 shows its open-port caption again once the port has been closed.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Button1->text() == u("打开串口"); }));
    EXPECT_FALSE(form.Upgrade.Running());
    EXPECT_FALSE(form.Timer2->isActive()) << "no more start frames";
    EXPECT_FALSE(form.Upgrade.FileOpen());
    EXPECT_TRUE(form.Button1->isEnabled()) << "the busy lock is released";
    EXPECT_TRUE(form.Kt7->isEnabled());
}

// Start frames go on while the user switches the receiver on, but not for
// ever: two minutes without an answer end the upgrade whole.
TEST_F(FirmwareUpgradeWindowTest, NoAnswerForTwoMinutesEndsTheUpgradeAndANewOneCanStart)
{
    // 600 bytes, so the second, successful upgrade has more than one block to send.
    const std::string path = firmware("fw.098.rfw", content(600, 5));
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        // Resets the whole upgrade state, not just the answer flag, since the loop runs again for
        // each release.
        script([](UpgradeState& s) { s = UpgradeState{.answersStart = false}; });
        auto form = openedWindow(*release);
        // 65536 ticks before the wrap, so the 120000-tick deadline falls after it.
        settableTick = 0xFFFF0000u;
        // From here to the end of the scope the tick moves only when the test moves it.
        testsupport::TickSourceInstalled still(settableTickSource);
        start(*form, path, 0);
        ASSERT_TRUE(runEventLoopUntil([&] { return startFrames(sim.received()).size() >= 2; }));

        // 119999 ticks since Start. Calling Timer2Timer directly finds the deadline not yet
        // reached, and the window sends one more frame.
        settableTick += 119'999;
        sim.clearReceived();
        form->Timer2Timer();
        EXPECT_TRUE(form->Upgrade.Running()) << "still announcing just before the deadline";
        EXPECT_TRUE(runEventLoopUntil([&] { return !startFrames(sim.received()).empty(); }));

        // This is the 120000th tick: the next Timer2 tick from the event loop ends the upgrade and
        // shows the dialog.
        settableTick += 1;
        ASSERT_TRUE(waitForMessages(1, 5s));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoAnswer});
        EXPECT_EQ(form->Label1->text(), u(kNoAnswerStatus));
        expectIdle(*form);
        expectSilence();

        dialogs.messages.clear();
        // The same window, after that end, must run a full upgrade once the receiver answers.
        script([](UpgradeState& s) { s.answersStart = true; });
        start(*form, path, 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
        EXPECT_EQ(sim.upgrade().get().image, content(600, 5));
    }
}

// A receiver that stops acknowledging mid-transfer: ten seconds end the
// upgrade, the fast line speed and the short package interval are undone,
// and a new upgrade goes through at once.
TEST_F(FirmwareUpgradeWindowTest, NoAcknowledgementForTenSecondsEndsTheUpgradeAndANewOneCanStart)
{
    // 1300 bytes need more than two blocks in any layout, so a silent second acknowledgement
    // leaves the transfer unfinished.
    const std::string path = firmware("fw.098.rfw", content(1300, 6));
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        script([&](UpgradeState& s) {
            // The first block is accepted and the second gets no reply. Fast mode is requested
            // only where the release offers it, so that release must also bring the line back to
            // 19200.
            s = UpgradeState{.fastRequest = release->offersFastUpgrade, .acks = {UpgradeAck::Accept, UpgradeAck::Silent}};
        });
        auto form = openedWindow(*release);
        // 4096 ticks before the wrap; the 10000-tick deadline lies past it.
        settableTick = 0xFFFFF000u;
        testsupport::TickSourceInstalled still(settableTickSource);
        start(*form, path, 0);
        ASSERT_TRUE(runEventLoopUntil([&] { return sim.upgrade().get().blocks.size() >= 2; }));
        // Lets any further block or reply arrive before checking that the window is still waiting.
        runEventLoopUntil([] { return false; }, 400ms);
        EXPECT_TRUE(form->Upgrade.Running());
        EXPECT_EQ(form->Label1->text(), u("升级中，不要关闭接收机和本软件，请稍候！"));
        EXPECT_FALSE(form->Button1->isEnabled()) << "the busy lock holds while a block is outstanding";

        // 9999 ticks after the last block there is no end yet.
        settableTick += 9'999;
        form->Timer2Timer();
        EXPECT_TRUE(form->Upgrade.Running()) << "still waiting just before the deadline";

        settableTick += 1;
        ASSERT_TRUE(waitForMessages(1, 5s));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoAcknowledgement});
        EXPECT_EQ(form->Label1->text(), u(kFailedStatus));
        expectIdle(*form);
        EXPECT_EQ(sim.lineBaud(), 19200u);
        // Two blocks only: nothing goes out once the deadline has ended the upgrade.
        EXPECT_EQ(sim.upgrade().get().blocks.size(), 2u) << "no block after the deadline";

        dialogs.messages.clear();
        // The restart reuses the same window without reopening the port and must succeed.
        start(*form, path, 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
        EXPECT_EQ(sim.upgrade().get().image, content(1300, 6));
        expectIdle(*form);
    }
}

TEST_F(FirmwareUpgradeWindowTest, Family098HostBlocksReachTheReceiverWhole)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        // Family 098 without fast mode uses 256-byte blocks in 267-byte frames.
        script([](UpgradeState& s) { s = UpgradeState{.family = 98, .fastRequest = false}; });
        auto form = openedWindow(*release);
        const std::string file = content(1000, 1);
        std::vector<int> progress;
        std::vector<long> intervals;
        // Records each progress value together with the package interval in force at that moment.
        QObject::connect(form->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            progress.push_back(value);
            intervals.push_back(form->ZelCommDevice1->fGetPkgInterval());
        });
        start(*form, firmware("fw.098.rfw", file), 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
        EXPECT_EQ(form->Label1->text(), u("升级成功，重启接收机后新固件生效。"));
        const UpgradeState s = sim.upgrade().get();
        EXPECT_EQ(s.image, file);
        EXPECT_TRUE(s.faults.empty()) << s.faults.front();
        // 1000 bytes make blocks of 256 + 256 + 256 + 232.
        ASSERT_EQ(s.blocks.size(), 4u);
        for (const std::string& block : s.blocks)
            EXPECT_EQ(block.size(), 267u);
        // The second block's address, at bytes 6 to 9, is 0x40008000 + 256.
        EXPECT_EQ(s.blocks[1].substr(6, 4), std::string("\x40\x00\x81\x00", 4));
        EXPECT_EQ(s.blocks[3].substr(4, 2), std::string("\x00\xE8", 2)) << "n = 232";
        // Progress counts the bytes accepted and drops to 0 at the end.
        EXPECT_EQ(progress, (std::vector<int>{256, 512, 768, 1000, 0}));
        // By the first progress step the interval is already 5 where the release quickens host
        // upgrades; otherwise it stays 50.
        EXPECT_EQ(intervals.front(), release->quickensHostUpgrade ? 5 : 50);
        expectIdle(*form);
    }
}

TEST_F(FirmwareUpgradeWindowTest, Family088ModuleBlocksStartAtAddressZero)
{
    // Only the family changes; fast mode stays off, so the 088 layout is used.
    script([](UpgradeState& s) { s.family = 88; });
    auto form = openedWindow(Release::current());
    const std::string file = content(301, 2);  // the last block reads 45 bytes and is 46 long
    start(*form, firmware("ROM_GM.088.rfw", file), 1);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
    const UpgradeState s = sim.upgrade().get();
    // The receiver stores the padded length, so the image carries one zero byte after the 45 data
    // bytes of the last block.
    EXPECT_EQ(s.image, file + std::string(1, '\0'));
    EXPECT_TRUE(s.faults.empty()) << s.faults.front();
    ASSERT_EQ(s.blocks.size(), 3u);
    EXPECT_EQ(s.blocks[0].size(), 137u);
    // Length byte 0x80 = 128, then address 0 for a module.
    EXPECT_EQ(s.blocks[0].substr(4, 5), std::string("\x80\x00\x00\x00\x00", 5));
    // 46 length bytes plus 9 header bytes, with no check byte.
    EXPECT_EQ(s.blocks[2].size(), 46u + 9u);
    EXPECT_EQ(form->ZelCommDevice1->fGetPkgInterval(), 50) << "a module upgrade keeps the interval";
    expectIdle(*form);
}

TEST_F(FirmwareUpgradeWindowTest, FastModeSendsNumberedBlocksAt115200AndComesBack)
{
    script([](UpgradeState& s) { s.fastRequest = true; });
    auto form = openedWindow(Release::current());
    // 1300 bytes in 512-byte blocks: 512, 512 and 276.
    const std::string file = content(1300, 3);
    std::vector<unsigned> lineBauds;
    // Notes the simulator's line speed at each progress step.
    QObject::connect(form->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int) { lineBauds.push_back(sim.lineBaud()); });
    start(*form, firmware("fw.098.rfw", file), 0);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
    const UpgradeState s = sim.upgrade().get();
    EXPECT_EQ(s.faults, std::vector<std::string>{}) << "blocks in the fast layout and at the receiver's speed";
    EXPECT_EQ(s.image, file);
    ASSERT_EQ(s.blocks.size(), 3u);
    EXPECT_EQ(s.blocks[2].size(), 521u);
    // 276 = 0x0114, followed by the third block's number, 2.
    EXPECT_EQ(s.blocks[2].substr(4, 4), std::string("\x01\x14\x00\x02", 4)) << "n = 276, number 2";
    // The line is already at 115200 when the first block is accepted.
    EXPECT_EQ(lineBauds.front(), 115200u);
    expectIdle(*form);
    EXPECT_EQ(sim.lineBaud(), 19200u);
}

TEST_F(FirmwareUpgradeWindowTest, TheEarlierReleaseIgnoresTheFastModeRequest)
{
    script([](UpgradeState& s) { s.fastRequest = true; });
    auto form = openedWindow(Release::earlier());
    start(*form, firmware("fw.098.rfw", content(1300, 3)), 0);
    // Waits for the 10-byte start frame and one 267-byte block behind it.
    ASSERT_TRUE(runEventLoopUntil([&] { return sim.received().size() >= 10 + 267; }));
    const std::string received = sim.received();
    // Length 0x0100 = 256 and address 0x40008000: the 098 layout, not the fast one.
    EXPECT_EQ(received.substr(10, 10), std::string("$$VX\x01\x00\x40\x00\x80\x00", 10)) << "a family 098 block";
    EXPECT_EQ(form->ZelCommDevice1->fGetBaud(), br19200);
    EXPECT_EQ(form->ZelCommDevice1->fGetPkgInterval(), 50);
    EXPECT_EQ(sim.lineBaud(), 19200u);
}

// An answer of the radio that nobody asked for comes in one write in front
// of the answer to the start frame and of every acknowledgement.
TEST_F(FirmwareUpgradeWindowTest, ARadioAnswerInFrontOfTheUpgradesAnswersLeavesThemWhole)
{
    // A fault that puts a radio frame in the same write ahead of the replies to "$$VS" and "$$VX".
    const receiver_sim::Fault radioInFront{.leadingGarbage = receiver_sim::radioFrame('b', {})};
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        script([&](UpgradeState& s) { s = UpgradeState{.fastRequest = release->offersFastUpgrade}; });
        sim.setFault("$$VS", radioInFront);
        sim.setFault("$$VX", radioInFront);
        auto form = openedWindow(*release);
        const std::string file = content(1300, 7);
        start(*form, firmware("fw.098.rfw", file), 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
        EXPECT_EQ(sim.upgrade().get().image, file);
        expectIdle(*form);
        // Faults are cleared so the next release starts without them.
        sim.clearFaults();
    }
}

TEST_F(FirmwareUpgradeWindowTest, FaultsAreRetriedThenEndTheUpgradeWhole)
{
    struct Case {
        const Release* release;
        std::deque<UpgradeAck> acks;
        std::string message;
        std::size_t blocks;
    };
    const Release& now = Release::current();
    const Release& earlier = Release::earlier();
    using A = UpgradeAck;
    // The current release retries a fault twice and fails on the third of one kind; the earlier
    // release fails on the first. Any other status fails at once. The blocks field is how many
    // times the first block went out.
    const Case cases[] = {
        {&now, {A::TransmissionError, A::TransmissionError, A::TransmissionError}, "发生错误1!\r\n数据传输出错!", 3},
        {&now, {A::WriteError, A::WriteError, A::WriteError}, "发生错误2!\r\n写数据出错!", 3},
        {&now, {A::WrongAddress, A::WrongAddress, A::WrongAddress}, "下载地址错误！", 3},
        {&now, {A::OtherStatus}, "发生其它错误!", 1},
        {&earlier, {A::TransmissionError}, "发生错误1!\r\n数据传输出错!", 1},
        {&earlier, {A::WrongAddress}, "下载地址错误！", 1},
    };
    const std::string path = firmware("fw.098.rfw", content(600, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " " + c.release->version);
        // Family and fast request follow the case's release, so the fault hits the layout that
        // release uses.
        script([&](UpgradeState& s) { s = UpgradeState{.family = 98, .fastRequest = c.release->offersFastUpgrade, .acks = c.acks}; });
        auto form = openedWindow(*c.release);
        start(*form, path, 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(form->Label1->text(), u(kFailedStatus));
        const UpgradeState s = sim.upgrade().get();
        ASSERT_EQ(s.blocks.size(), c.blocks);
        for (const std::string& block : s.blocks)
            EXPECT_EQ(block, s.blocks.front()) << "the same block again";
        EXPECT_TRUE(s.faults.empty()) << s.faults.front();
        expectIdle(*form);
        expectSilence();

        // The dispatcher handles every reply again, and a new upgrade starts clean.
        dialogs.messages.clear();
        start(*form, path, 0);
        ASSERT_TRUE(waitForMessages(1));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSuccess});
        EXPECT_EQ(sim.upgrade().get().image, content(600, 4));
    }
}

TEST_F(FirmwareUpgradeWindowTest, AWrongFamilyEndsBeforeAnyBlock)
{
    // The receiver reports family 88 for a 098 file.
    script([](UpgradeState& s) { s.family = 88; });
    auto form = openedWindow(Release::current());
    start(*form, firmware("fw.098.rfw", content(300)), 0);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"接收机硬件版本不匹配，无法升级！"});
    EXPECT_TRUE(sim.upgrade().get().blocks.empty());
    expectIdle(*form);
    expectSilence();
}

TEST_F(FirmwareUpgradeWindowTest, AFileThatShrinksEndsWithAnErrorNotASuccess)
{
    script([](UpgradeState& s) { s.answersStart = false; });
    auto form = openedWindow(Release::current());
    const std::string path = firmware("fw.098.rfw", content(1000));
    start(*form, path, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return startFrames(sim.received()).size() >= 2; }));
    // The file is cut to 300 bytes after it was opened, while start frames still repeat. The first
    // 256 bytes still go out; then the short read ends the upgrade with an error, with one block
    // sent.
    fs::resize_file(path, 300);
    script([](UpgradeState& s) { s.answersStart = true; });
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"读取升级文件出错，升级未完成！"});
    EXPECT_EQ(sim.upgrade().get().blocks.size(), 1u);
    expectIdle(*form);
}

TEST_F(FirmwareUpgradeWindowTest, TheTargetFollowsTheBoxAndTheFileIsChosenByDialog)
{
    auto form = openedWindow(Release::current());
    form->Kt7->setCurrentIndex(1);
    EXPECT_EQ(form->Upgrade.Target(), FirmwareUpgrade::Target::Module);
    form->Kt7->setCurrentIndex(0);
    EXPECT_EQ(form->Upgrade.Target(), FirmwareUpgrade::Target::Host);

    // Queued file-dialog answers: a path first, then a cancel.
    dialogs.fileAnswers = {"/data/ROM_GM.088.rfw", std::nullopt};
    form->Button3Click();
    EXPECT_EQ(form->Edit1->text(), u("/data/ROM_GM.088.rfw"));
    EXPECT_EQ(form->Label1->text(), u("升级前请关闭接收机电源！"));
    // The filter uses the pipe-separated description|pattern pairs.
    EXPECT_EQ(dialogs.fileRequests.back().Filter,
              "固件文件(*.098.rfw)|*.098.rfw|固件文件(*.088.rfw)|*.088.rfw|所有文件(*.*)|*.*");
    // Clearing the label shows whether the cancelled dialog writes it again.
    form->Label1->clear();
    form->Button3Click();
    EXPECT_EQ(form->Edit1->text(), u("/data/ROM_GM.088.rfw")) << "cancel changes nothing";
    EXPECT_EQ(form->Label1->text(), "");
}

}  // namespace
