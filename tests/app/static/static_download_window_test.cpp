// Downloading a static file on the real window from the simulated receiver:
// selection, target path, the block exchange with Timer2, its ends, and the
// busy lock.
#include "tests/support/ByteString.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "platform/system/FreeSpace.h"
#include "platform/qt/StringGrid.h"
#include "tools/receiver-sim/StaticStore.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace {

namespace fs = std::filesystem;
using receiver_sim::dollarFrame;
using receiver_sim::StoredFile;
using receiver_sim::TransferFault;
using testsupport::patternedContent;

// Both frames are built with the simulator's own framing. The name request carries the 8-character
// base name, and the next-block request has an empty body, sent once per block.
const std::string kNameRequest = dollarFrame("Ft", "PX050123");
const std::string kNextBlock = dollarFrame("Ft", "");

// The buttons the busy lock switches, by name.
const std::set<QString> kLockedButtons = {
    "Button_Startload", "Button_Load", "Button1",  "Button2",  "Button3",  "Button4",  "Button5",  "Button6",
    "Button7",          "Button8",     "Button9",  "Button11", "Button12", "Button13", "Button14", "Button15",
    "Button16",         "Button17",    "Button18", "Button19", "Button20", "Button21", "Button22", "Button23",
    "Button24",         "Button25",    "Button26", "Button27", "Button30", "Button31", "Button28"};

// Free-space sources for platform::setFreeSpaceSource, around a file shown as 3k. 2999 is one
// short of what EnoughSpace wants for 3, and 3000 is exactly enough.
std::optional<std::uint64_t> almostFull(const std::string&)
{
    return 2999;
}

std::optional<std::uint64_t> justEnough(const std::string&)
{
    return 3000;
}

class StaticDownloadWindowTest : public ReceiverWindowTest {
protected:
    // PX050123.DAT holds 3500 bytes, shown as 3k, and is served in 1000-byte blocks. A full
    // download of it therefore takes four data replies and an end reply. The target folder sits
    // under the test's own temporary folder.
    StaticDownloadWindowTest()
    {
        sim.staticStore().setFiles({{"PX050123", "DAT", patternedContent(3500)}, {"OTHER", "DAT", patternedContent(10)}});
        sim.staticStore().setBlockSize(1000);
        fs::create_directories(target);
    }

    // Opens the port, lists the files and clicks the first row.
    void prepare(TForm1& form, unsigned files = 2)
    {
        // Order matters here. The port is opened and the receiver's "$$SH" traffic awaited before
        // Button7 asks for the list, and the grid is filled before row 1 can be selected. A fixed
        // 200 ms pass of the event loop follows the listing. Recorded dialogs and received bytes
        // are cleared last, so later checks see only the download's own exchange.
        form.show();
        open(form);
        sim.waitForReceived([](const std::string& bytes) { return bytes.find("$$SH") != std::string::npos; },
                            std::chrono::seconds(10));
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == files; }));
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
        drag(form, 1, 1);
        dialogs.messages.clear();
        sim.clearReceived();
    }

    static void mouse(TForm1& form, QEvent::Type type, int row)
    {
        // The event lands at the centre of column 1 of the given row and goes straight to the
        // grid's viewport. A press carries the left button as held, a release carries no button.
        QWidget* viewport = form.StringGrid1->viewport();
        const QPointF at = form.StringGrid1->visualRect(form.StringGrid1->model()->index(row, 1)).center();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    static void drag(TForm1& form, int down, int up)
    {
        // A press row and a release row, the pair the window turns into FileSelection.
        mouse(form, QEvent::MouseButtonPress, down);
        mouse(form, QEvent::MouseButtonRelease, up);
    }

    // Chooses the target folder through the save dialog.
    void choosePath(TForm1& form)
    {
        // Any file inside target works as the answer. The edit box then holds the folder joined
        // with the download's own name, as the first test checks.
        dialogs.fileAnswers = {(target / "x.dat").string()};
        form.Button_LoadClick();
    }

    bool waitForStatus(TForm1& form, const std::string& status, int timeoutMs = 20000)
    {
        // Compares Label1's whole text, with 20 seconds allowed by default.
        return runEventLoopUntil([&] { return form.Label1->text() == u(status); }, std::chrono::milliseconds(timeoutMs));
    }

    static std::set<QString> disabledButtons(const TForm1& form)
    {
        // Object names of every disabled push button on the form, for comparison against
        // kLockedButtons.
        std::set<QString> names;
        for (const QPushButton* button : form.findChildren<QPushButton*>())
            if (!button->isEnabled())
                names.insert(button->objectName());
        return names;
    }

    // What the end of a download that did not complete says of the part
    // kept: a message names its path, the status line only its name.
    std::string keptNote() const
    {
        return "文件不完整，已收到的部分保存为：" + part.string();
    }
    static std::string keptStatusNote() { return "文件不完整，已保存为：PX050123.DAT.part"; }

    // Nothing stands at the file's own name; the part holds the first
    // `bytes` bytes of the file.
    void expectOnlyThePart(std::size_t bytes, const std::string& content = patternedContent(3500)) const
    {
        // symlink_status makes a dangling link at the whole name still count as present. The part
        // itself must be a plain file, not a link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(whole)));
        EXPECT_FALSE(fs::is_symlink(part));
        EXPECT_EQ(fileContent(part), content.substr(0, bytes));
    }

    // The status line shows its whole text.
    static bool statusFits(const TForm1& form)
    {
        // True when the text's advance in the label's font is within its content width, so no part
        // of the status is clipped.
        return form.Label1->fontMetrics().horizontalAdvance(form.Label1->text()) <= form.Label1->contentsRect().width();
    }

    fs::path target = folder.path() / "downloads";
    fs::path whole = target / "PX050123.DAT";
    fs::path part = target / "PX050123.DAT.part";
    // A file of the user's own, outside the download folder.
    fs::path outside = folder.path() / "mine.txt";
    const std::string outsideContent = "twenty-nine bytes of my own.\n";
};

TEST_F(StaticDownloadWindowTest, AFileArrivesByteForByteInBothReleases)
{
    // Each release starts from an emptied target, so the overwrite question never appears.
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        fs::remove_all(target);
        fs::create_directories(target);
        TForm1 form(*release);
        prepare(form);
        EXPECT_EQ(form.DownloadName, "PX050123.DAT");
        // 3500 / 1024 floors to 3, hence "3k".
        EXPECT_EQ(form.DownloadSize, "3k");
        choosePath(form);
        EXPECT_EQ(dialogs.fileRequests.back().FileName, "PX050123.DAT");
        EXPECT_EQ(form.Edit_Load->text(), u((target / "PX050123.DAT").string()));

        // Right after the click, the start button reads as stop, every listed button but it is
        // disabled, and the first dialog is a Yes/No question.
        form.Button_Startload->click();
        EXPECT_EQ(form.Button_Startload->text(), u("停止下载"));
        EXPECT_EQ(form.Label1->text(), u("正在下载文件：PX050123.DAT，请稍等！"));
        std::set<QString> locked = kLockedButtons;
        locked.erase("Button_Startload");
        EXPECT_EQ(disabledButtons(form), locked) << "exactly the listed buttons, but the one that stops";
        EXPECT_EQ(dialogs.messages.at(0).buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(dialogs.messages.at(0).title, "提示信息");

        int progressSeen = 0;
        // A 20 ms timer samples the bar while running, since the bar is back at 0 once the
        // download ends.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { progressSeen = std::max(progressSeen, form.ProgressBar2->value()); });
        watch.start(20);
        ASSERT_TRUE(waitForStatus(form, "静态文件：PX050123.DAT 下载完毕!"));
        EXPECT_EQ(fileContent(target / "PX050123.DAT"), patternedContent(3500));
        // The name request, then four requests answered by 1000, 1000, 1000 and 500 bytes, and a
        // fifth answered by the end.
        EXPECT_EQ(sim.received(), kNameRequest + kNextBlock + kNextBlock + kNextBlock + kNextBlock + kNextBlock)
            << "one request per block, and one for the end";
        EXPECT_GT(progressSeen, 0);
        EXPECT_TRUE(disabledButtons(form).empty());
        EXPECT_EQ(form.Button_Startload->text(), u("开始下载"));
        EXPECT_EQ(form.ProgressBar2->value(), 0);
        EXPECT_FALSE(form.Download.Running());
        // The device is back in package mode after the transfer.
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
        EXPECT_EQ(dialogs.texts().size(), 1u) << "only the question before the start";
    }
}

// The receiver stands on a port of its own here, so it can be unplugged
// while the first block is awaited.
TEST_F(StaticDownloadWindowTest, AReceiverUnpluggedDuringTheDownloadEndsItAndReleasesTheLock)
{
    // A Silent fault from the second block request on, on a simulator published under comDir.
    // Setting comName points the window at it rather than at sim.
    auto unplugged = std::make_unique<receiver_sim::ReceiverSimulator>();
    unplugged->staticStore().setFiles({{"PX050123", "DAT", patternedContent(3500)}});
    unplugged->staticStore().setBlockSize(1000);
    unplugged->staticStore().setTransferFault(TransferFault{TransferFault::Kind::Silent, 2});
    comName = unplugged->publish(comDir.path());
    unplugged->start();
    TForm1 form(Release::current());
    form.show();
    open(form);
    form.Button7Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 1; }));
    drag(form, 1, 1);
    choosePath(form);
    form.Button_Startload->click();
    ASSERT_TRUE(form.Download.Running());
    // The first 1000-byte block has been written before the receiver goes away.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Download.BytesReceived() == 1000; }));

    // Destroying the simulator unplugs it. The window's reaction is seen when Button1's caption
    // returns to its opening text.
    unplugged.reset();
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Button1->text() == u("打开串口"); }));
    EXPECT_FALSE(form.Download.Running());
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_TRUE(disabledButtons(form).empty()) << "the busy lock is released";
    EXPECT_EQ(form.Button_Startload->text(), u("开始下载"));
    // Exactly the first block survives, under the partial name.
    expectOnlyThePart(1000);
    EXPECT_EQ(dialogs.texts().back(), "串口设备已断开，已关闭串口！\r\n请检查接收机连接后重新打开串口！\r\n" + keptNote());
}

// A part of the file is kept only under the partial name, replacing a link
// planted there as well.
TEST_F(StaticDownloadWindowTest, StoppingKeepsWhatWasWrittenOnlyAsAPart)
{
    // A link to the user's file is planted at the part name. The 100-byte blocks leave time to
    // stop mid-way.
    std::ofstream(outside) << outsideContent;
    fs::create_symlink(outside, part);
    sim.staticStore().setBlockSize(100);
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    form.Button_Startload->click();
    // At least three 100-byte blocks are in before the second click on the same button stops the
    // download.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Download.BytesReceived() >= 300; }));
    // As the program would leave it, were it killed now.
    EXPECT_EQ(TestFolder::entriesOf(target), std::vector<std::string>{"PX050123.DAT.part"}) << "nothing hidden";
    expectOnlyThePart(form.Download.BytesReceived());
    form.Button_Startload->click();

    EXPECT_EQ(form.Label1->text(), u("已停止下载静态文件：PX050123.DAT，" + keptStatusNote()));
    EXPECT_TRUE(statusFits(form));
    expectOnlyThePart(form.Download.BytesReceived());
    // The user's file is unchanged, so nothing was written through the planted link.
    EXPECT_EQ(fileContent(outside), outsideContent);
    EXPECT_TRUE(disabledButtons(form).empty());
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
}

TEST_F(StaticDownloadWindowTest, ClosingTheWindowDuringADownloadKeepsThePart)
{
    sim.staticStore().setBlockSize(100);
    std::uint64_t received = 0;
    {
        TForm1 form(Release::current());
        prepare(form);
        choosePath(form);
        form.Button_Startload->click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.Download.BytesReceived() >= 300; }));
        received = form.Download.BytesReceived();
    }
    expectOnlyThePart(received);
}

TEST_F(StaticDownloadWindowTest, AnErrorStatusEndsAtOnceAndKeepsThePart)
{
    // The reply to the second block request is status 2, which ends the download at once, so the
    // first 1000 bytes stay.
    sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::ErrorStatus2, 2});
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    form.Button_Startload->click();
    ASSERT_TRUE(waitForStatus(form, "静态文件：PX050123.DAT下载出错啦！"));
    // Two messages: the question before the start and the error.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "静态文件下载出错，请重启接收机！\r\n" + keptNote());
    EXPECT_EQ(dialogs.messages[1].title, "错误信息");
    EXPECT_EQ(dialogs.messages[1].icon, platform::MessageIcon::Error);
    expectOnlyThePart(1000);
    EXPECT_TRUE(disabledButtons(form).empty());
}

// The end counts only once the file shown as k kilobytes has k × 1024 bytes.
TEST_F(StaticDownloadWindowTest, AnEndBeforeTheFileIsWholeKeepsOnlyThePartInBothReleases)
{
    // EarlyEnd at 3 comes after two data blocks, so 2000 bytes stay. At 1 it comes before any
    // data, leaving an empty part that still exists.
    for (const auto& [release, at, bytes] : {std::tuple{&Release::current(), 3u, std::size_t{2000}},
                                             {&Release::earlier(), 3u, std::size_t{2000}},
                                             {&Release::current(), 1u, std::size_t{0}}}) {
        SCOPED_TRACE(release->version);
        SCOPED_TRACE(at);
        TForm1 form(*release);
        prepare(form);
        choosePath(form);
        // Clears the part left by the previous round.
        fs::remove(part);
        sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::EarlyEnd, at});
        dialogs.messages.clear();
        form.Button_Startload->click();
        ASSERT_TRUE(waitForStatus(form, "静态文件：PX050123.DAT 下载不完整!"));
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text, "静态文件：PX050123.DAT 下载不完整!\r\n" + keptNote());
        EXPECT_EQ(dialogs.messages[1].icon, platform::MessageIcon::Error);
        expectOnlyThePart(bytes);
        EXPECT_TRUE(disabledButtons(form).empty());
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
    }
}

// A write that fails (the file may grow no further, as on a full disk).
TEST_F(StaticDownloadWindowTest, AFailedWriteEndsAtOnceAndKeepsOnlyThePart)
{
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    bool ended = false;
    {
        // While this object lives, files may not grow past 1500 bytes. The second 1000-byte block
        // meets that limit, and the 1500 bytes written stay in the part.
        const FileSizeLimit diskAlmostFull(1500);
        form.Button_Startload->click();
        // The result is taken inside the scope, so the limit is lifted before the checks below.
        ended = waitForStatus(form, "写入文件出错：PX050123.DAT，" + keptStatusNote());
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(dialogs.texts().back(), "写入文件出错：" + whole.string() + "\r\n" + keptNote());
    expectOnlyThePart(1500);
    EXPECT_TRUE(disabledButtons(form).empty());
}

// What a second local user could plant at the target's name in a shared
// folder: a link to a file of yours, or a link to where a file of theirs
// should appear. The name is taken, so the user is asked; the download then
// replaces the link and writes nothing through it.
TEST_F(StaticDownloadWindowTest, ALinkPlantedAtTheTargetIsReplacedNeverWrittenThroughInBothReleases)
{
    // Four rounds: a link to an existing file of the user's, and a dangling link, in each release.
    for (const auto& [release, dangling] : {std::pair{&Release::current(), false}, {&Release::current(), true},
                                            {&Release::earlier(), false}, {&Release::earlier(), true}}) {
        SCOPED_TRACE(release->version);
        SCOPED_TRACE(dangling);
        TForm1 form(*release);
        prepare(form);
        choosePath(form);
        // The whole name is freed first, so each round plants its own link.
        fs::remove(whole);
        fs::remove(outside);
        if (!dangling)
            std::ofstream(outside) << outsideContent;
        fs::create_symlink(outside, whole);
        dialogs.messages.clear();
        form.Button_Startload->click();
        ASSERT_TRUE(waitForStatus(form, "静态文件：PX050123.DAT 下载完毕!"));
        ASSERT_EQ(dialogs.texts().size(), 2u);
        // The taken name brings the overwrite question, which the default answer lets through.
        EXPECT_EQ(dialogs.texts()[1], "静态文件己存在，是否重新下载？");
        EXPECT_FALSE(fs::is_symlink(whole));
        EXPECT_EQ(fileContent(whole), patternedContent(3500));
        // A dangling link's destination must not come into being.
        if (dangling)
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        else
            EXPECT_EQ(fileContent(outside), outsideContent);
        // Only the finished file stands in the folder, with no part beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1) << "no file left behind";
    }
}

// No answer, or none the download can use, ends it after 30 quiet ticks,
// keeping what arrived once the file was begun.
TEST_F(StaticDownloadWindowTest, BadOrOversizedRepliesAndNoReplyEndByTheTimeOut)
{
    using Kind = TransferFault::Kind;
    struct Case {
        const char* what;
        TransferFault fault;
        std::optional<std::size_t> kept;  // bytes kept as a part; none: no file begun
    };
    // An oversized or bad first block arrives after the file is begun, so an empty part stays.
    // Only the unanswered name request leaves the folder empty.
    const Case cases[] = {
        {"an oversized first block", {Kind::OversizedLength, 1}, 0},
        {"a first block of a bad checksum", {Kind::BadChecksum, 1}, 0},
        {"a third block of a bad checksum", {Kind::BadChecksum, 3}, 2000},
        {"the name request never answered", {Kind::Silent, 0}, std::nullopt},
        {"the second block request never answered", {Kind::Silent, 2}, 1000},
    };
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    // With 10 ms ticks, the 30 quiet ticks pass in about 300 ms per case.
    form.Timer2->setInterval(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(part);
        sim.staticStore().setTransferFault(c.fault);
        dialogs.messages.clear();
        // The label is cleared so the previous case's time-out text cannot satisfy the wait.
        form.Label1->clear();
        form.Button_Startload->click();
        ASSERT_TRUE(waitForStatus(form, "接收机无响应!"));
        ASSERT_EQ(dialogs.messages.size(), 2u) << "the question before the start, then the time-out";
        EXPECT_EQ(dialogs.messages[1].title, "提示信息");
        EXPECT_EQ(dialogs.messages[1].icon, platform::MessageIcon::Information);
        const std::string noAnswer = "接收机无响应!\r\n请检查接收机和电脑之间的串口线是否连接好！";
        // The kept note is added only when a part was begun.
        EXPECT_EQ(dialogs.messages[1].text, c.kept ? noAnswer + "\r\n" + keptNote() : noAnswer);
        if (c.kept)
            expectOnlyThePart(*c.kept);
        else
            EXPECT_TRUE(TestFolder::entriesOf(target).empty());
        EXPECT_FALSE(form.Download.Running());
        EXPECT_FALSE(form.Timer2->isActive());
        EXPECT_TRUE(disabledButtons(form).empty());
        EXPECT_EQ(form.Button_Startload->text(), u("开始下载"));
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
    }
}

// Well before the time-out, the user may stop a download whose request goes
// unanswered; nothing of it ticks on.
TEST_F(StaticDownloadWindowTest, ADownloadAwaitingAnAnswerCanBeStopped)
{
    // The name is accepted, but the first block request gets no answer. The wait below sees the
    // name request and one block request sent.
    sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::Silent, 1});
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    form.Button_Startload->click();
    ASSERT_TRUE(runEventLoopUntil([&] { return sim.received().size() >= kNameRequest.size() + kNextBlock.size(); }));
    int ticksWhileWaiting = 0;
    QTimer responsive;
    QObject::connect(&responsive, &QTimer::timeout, [&] { ++ticksWhileWaiting; });
    // Over 800 ms, more than 10 ticks of a 10 ms timer show the event loop is not blocked.
    responsive.start(10);
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_GT(ticksWhileWaiting, 10) << "the window stays responsive";
    EXPECT_TRUE(form.Download.Running());
    EXPECT_TRUE(form.Timer2->isActive()) << "the time-out runs while an answer is awaited";
    // The port button stays locked while a download runs.
    EXPECT_FALSE(form.Button1->isEnabled());

    form.Button_Startload->click();
    EXPECT_EQ(form.Label1->text(), u("已停止下载静态文件：PX050123.DAT，" + keptStatusNote()));
    EXPECT_FALSE(form.Download.Running());
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_TRUE(disabledButtons(form).empty());
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
    // The part exists but is empty, since no block arrived.
    expectOnlyThePart(0);
}

TEST_F(StaticDownloadWindowTest, SelectionsOfSeveralRowsOrNoFileAreRefused)
{
    // Five one-byte files. The list pads each name to eight characters, as the expected name list
    // shows.
    sim.staticStore().setFiles({{"A", "DAT", "1"}, {"B", "DAT", "2"}, {"C", "DAT", "3"}, {"D", "DAT", "4"},
                                {"E", "DAT", "5"}});
    TForm1 form(Release::current());
    prepare(form, 5);
    // A valid path is preset, so each refusal below comes from the selection.
    form.Edit_Load->setText(u((target / "A.DAT").string()));

    // Rows 3 to 5 are selected. Load and Start then each refuse the several rows, and the same two
    // buttons refuse row 6, which has no file. That makes four messages.
    drag(form, 5, 3);
    EXPECT_EQ(form.FileSelection.nameList, "C       .DATD       .DATE       .DAT");
    form.Button_LoadClick();
    form.Button_Startload->click();
    drag(form, 5, 6);
    form.Button_LoadClick();
    form.Button_Startload->click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"一次只能选择一个文件进行下载！", "一次只能选中一个文件下载！",
                                                         "请先选择要下载的文件！", "没有选择要下载的文件！"}));

    // A single row is accepted, yet no save dialog was requested and nothing was sent.
    drag(form, 3, 3);
    EXPECT_EQ(form.DownloadName, "C       .DAT");
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(sim.received(), "");
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
}

TEST_F(StaticDownloadWindowTest, APathWithoutAFolderOrRoomIsRefused)
{
    TForm1 form(Release::current());
    prepare(form);
    const std::pair<std::string, std::string> paths[] = {
        {"请选择所要下载的静态文件！", "没有选择文件下载路径！"},
        {"", "没有选择文件下载路径！"},
        {"Please Select Download Static file!", "没有选择文件下载路径！"},
        {(folder.path() / "missing" / "PX050123.DAT").string(), "没有选择文件下载路径！"},
    };
    for (const auto& [path, message] : paths) {
        // Placeholder texts, an empty path and a folder that does not exist all give the same
        // message.
        form.Edit_Load->setText(u(path));
        form.Button_Startload->click();
    }
    form.Edit_Load->setText(u((target / "PX050123.DAT").string()));
    {
        // almostFull refuses at the space check. With justEnough the start reaches the USB
        // question, which is not answered Yes, so nothing is sent.
        platform::setFreeSpaceSource(almostFull);
        form.Button_Startload->click();
        platform::setFreeSpaceSource(justEnough);
        dialogs.messageAnswers = {platform::mrOk, platform::mrNo};
        form.Button_Startload->click();
        // nullptr restores the default free-space source for later tests.
        platform::setFreeSpaceSource(nullptr);
    }
    std::vector<std::string> expected(4, "没有选择文件下载路径！");
    expected.push_back("磁盘剩余空间不够！");
    expected.push_back("由于串口下载静态文件速度很慢，建议您使用USB下载。\r\n确定用串口下载，请单击“是(Y)”！");
    EXPECT_EQ(dialogs.texts(), expected);
    EXPECT_EQ(sim.received(), "");
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
    EXPECT_TRUE(disabledButtons(form).empty());
}

TEST_F(StaticDownloadWindowTest, ATargetThatCannotBeCreatedEndsTheDownloadWithAnError)
{
    TForm1 form(Release::current());
    prepare(form);
    choosePath(form);
    // The folder is removed after the start but before the receiver's acceptance is handled, so
    // creating the file fails.
    form.Button_Startload->click();
    // The folder is gone by the time the receiver accepts.
    fs::remove_all(target);
    ASSERT_TRUE(waitForStatus(form, "无法创建文件：PX050123.DAT"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "由于串口下载静态文件速度很慢，建议您使用USB下载。\r\n确定用串口下载，请单击“是(Y)”！",
                                   "无法创建文件：" + whole.string()}));
    EXPECT_EQ(dialogs.messages.back().icon, platform::MessageIcon::Error);
    EXPECT_TRUE(disabledButtons(form).empty());
    // No block request follows the failed creation.
    EXPECT_EQ(sim.received(), kNameRequest) << "no block is asked for";
}

// Folders standing at the name and at the partial name, as another user's
// files could in a shared folder: the whole file cannot take either, so it
// stays under a free name beside them, and the user is told where.
TEST_F(StaticDownloadWindowTest, AWholeFileThatCannotTakeItsNameIsKeptUnderAFreeNameInBothReleases)
{
    // Folders occupy both the name and the partial name. The complete file lands under
    // PX050123.DAT.1.part, and both folders remain.
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        fs::remove_all(target);
        fs::create_directories(whole);
        fs::create_directories(part);
        TForm1 form(*release);
        prepare(form);
        choosePath(form);
        dialogs.messages.clear();
        form.Button_Startload->click();
        ASSERT_TRUE(waitForStatus(form, "无法保存为：PX050123.DAT，文件完整，已保存为：PX050123.DAT.1.part"));
        EXPECT_TRUE(statusFits(form));
        EXPECT_EQ(dialogs.texts().at(1), "静态文件己存在，是否重新下载？");
        EXPECT_EQ(dialogs.texts().back(), "无法保存为：" + whole.string() + "\r\n文件完整，已保存为：" +
                                              (target / "PX050123.DAT.1.part").string());
        EXPECT_TRUE(fs::is_directory(whole));
        EXPECT_TRUE(fs::is_directory(part));
        EXPECT_EQ(fileContent(target / "PX050123.DAT.1.part"), patternedContent(3500));
        EXPECT_TRUE(disabledButtons(form).empty());
    }
}

// The receiver's directory gives each file's size in bytes; only that size
// makes a file whole, and it tells a last byte of 0 or 3 from a status.
TEST_F(StaticDownloadWindowTest, TheExactSizeDecidesWhetherTheFileIsWholeInBothReleases)
{
    using Kind = TransferFault::Kind;
    // 4097 bytes in 1024-byte blocks leave one byte for the last block. Setting it to 0 or 3 gives
    // a lone byte that reads as a status unless the last byte is due.
    std::string endsInZero = patternedContent(4097);
    endsInZero.back() = '\0';
    std::string endsInThree = patternedContent(4097);
    endsInThree.back() = '\x03';
    struct Case {
        const char* what;
        std::string content;
        std::optional<TransferFault> fault;
        std::optional<std::size_t> kept;  // bytes kept as a part; none: whole
    };
    const Case cases[] = {
        {"last byte 0x00", endsInZero, std::nullopt, std::nullopt},
        {"last byte 0x03", endsInThree, std::nullopt, std::nullopt},
        {"status 0 after 4 of 8 blocks", patternedContent(8192), TransferFault{Kind::AcceptedAgain, 5}, 4096},
        {"2000 bytes ended before any data", patternedContent(2000), TransferFault{Kind::EarlyEnd, 1}, 0},
        {"6143 bytes ended after 5120", patternedContent(6143), TransferFault{Kind::EarlyEnd, 6}, 5120},
    };
    sim.staticStore().setBlockSize(1024);
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(release->version);
            SCOPED_TRACE(c.what);
            fs::remove_all(target);
            fs::create_directories(target);
            sim.staticStore().setFiles({{"PX050123", "DAT", c.content}});
            sim.staticStore().setTransferFault(c.fault);
            TForm1 form(*release);
            prepare(form, 1);
            choosePath(form);
            form.Timer2->setInterval(10);
            form.Button_Startload->click();
            // Waits for the download to stop by any means, with 20 seconds allowed.
            ASSERT_TRUE(runEventLoopUntil([&] { return !form.Download.Running(); }, std::chrono::seconds(20)));
            if (!c.kept) {
                EXPECT_EQ(form.Label1->text(), u("静态文件：PX050123.DAT 下载完毕!"));
                EXPECT_EQ(fileContent(whole), c.content);
                EXPECT_EQ(TestFolder::entriesOf(target), std::vector<std::string>{"PX050123.DAT"});
                continue;
            }
            EXPECT_NE(form.Label1->text(), u("静态文件：PX050123.DAT 下载完毕!"));
            // Every kept case ends its last message with the kept note.
            EXPECT_TRUE(dialogs.texts().back().ends_with("\r\n" + keptNote())) << dialogs.texts().back();
            expectOnlyThePart(*c.kept, c.content);
            EXPECT_EQ(TestFolder::entriesOf(target), std::vector<std::string>{"PX050123.DAT.part"});
        }
    }
}

TEST_F(StaticDownloadWindowTest, ReceiverNamesNeverLeaveTheChosenFolder)
{
    // Names that climb out, contain a slash, hold an embedded NUL, or consist of raw non-ASCII
    // bytes.
    sim.staticStore().setFiles({{"../../x", "DAT", "up"},
                                {"a/b", "DAT", patternedContent(20)},
                                {std::string("AB\0CDEFG", 8), "DAT", patternedContent(30)},
                                {"\xC0\xEE\xB0\xA1\xFF", "DAT", patternedContent(40)}});
    TForm1 form(Release::current());
    prepare(form, 4);
    form.Timer2->setInterval(10);
    // Row 1, "../../x", is still selected from prepare, so Load and Start both refuse its name.
    form.Edit_Load->setText(u((target / "x").string()));

    form.Button_LoadClick();
    form.Button_Startload->click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"文件名无效，无法下载！", "文件名无效，无法下载！"}));

    // Rows 2 to 4 download under their cut names, and the label is cleared between rows so the
    // wait sees each end.
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        drag(form, row, row);
        form.Button_Startload->click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text().endsWith(u(" 下载完毕!")); }));
        form.Label1->clear();
    }
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(target))
        written.insert(entry.path().filename().string());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(written.contains("a"));
    EXPECT_TRUE(written.contains("AB"));
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const std::string& name) { return name.starts_with("李啊"); }), 1)
        << "GBK names show as their characters";
    EXPECT_EQ(fileContent(target / "AB"), patternedContent(30)) << "the receiver's own bytes named the file";
    // Nothing was written in the test folder or two levels above target.
    EXPECT_FALSE(fs::exists(folder.path() / "x.DAT"));
    EXPECT_FALSE(fs::exists(target.parent_path().parent_path() / "x       .DAT"));
}

}  // namespace
