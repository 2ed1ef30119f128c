// The static file list on the real window against the simulated receiver:
// paging, grid decoding, delete, format and the store choice.
#include "app/link/ReceiverFrames.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tests/support/TickSources.h"
#include "platform/qt/StringGrid.h"
#include "tools/receiver-sim/StaticStore.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLabel>
#include <QPushButton>

#include <string>
#include <utility>

namespace {

using receiver_sim::dollarFrame;
using receiver_sim::ListFault;
using receiver_sim::StoredFile;

const std::string kBeingRead = "正在读取目录......";
const std::string kIncomplete = "目录读取不完整，请重新刷新目录！";
const std::string kListed = "已经刷新目录！";
const std::string kTimedOut = "读取目录超时，接收机没有应答！请重新刷新目录。";
const std::string kStaticModeRefusal = "接收机处于静态模式，请设置为其他模式再删除文件!";

// Builds the frame that asks for the list page starting at `index`. The index is cast to char, so
// only its low 8 bits reach the wire. The first data byte is 8, the step the tests use between
// page starts. Each request is 12 bytes long.
std::string listRequest(unsigned index)
{
    return dollarFrame("FM", std::string{'\x08', static_cast<char>(index), '\0'});
}

// The current release sends these two frames before its first list request and before a delete.
// The earlier release sends neither.
const std::string kStopOutput = std::string(ReceiverFrames::kUnlogall) + std::string(ReceiverFrames::kOutputOffFrame);

// Makes `count` files named F1000000, F1000001, and so on, each eight characters long. File i
// holds i * 700 bytes, so the sizes grow down the list.
std::vector<StoredFile> files(int count)
{
    std::vector<StoredFile> list;
    for (int i = 0; i < count; ++i)
        list.push_back({"F" + std::to_string(1000000 + i), "DAT", std::string(static_cast<std::size_t>(i) * 700, 'x')});
    return list;
}

class StaticFileListWindowTest : public ReceiverWindowTest {
protected:
    // Refreshes and waits until the grid shows `count` entries.
    void refresh(TForm1& form, unsigned count)
    {
        // Button7 is the refresh button. The loop waits until the grid holds `count` entries.
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == count; }));
        // Then it waits 200 ms more, so that a late page or a repeated request has arrived before
        // the caller checks the grid or the wire.
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    }

    // Selects rows top to bottom as the user does.
    static void selectRows(TForm1& form, int top, int bottom)
    {
        // The old selection is cleared first, so earlier rows are not added to the delete.
        form.StringGrid1->clearSelection();
        // Columns 0 to 3 are the four columns of a grid row.
        form.StringGrid1->setRangeSelected({top, 0, bottom, 3}, true);
    }

    void expectOverlappingReadsEndAsOneRead(const Release& release);
};

TEST_F(StaticFileListWindowTest, RefreshPagesThroughTheListAndDecodesTheEntries)
{
    std::vector<StoredFile> list = files(10);
    // A 5000-byte file must show as 4k (5000 / 1024 = 4.88, cut down). Rows 2 to 4 expect 1k for
    // 1023, 1024 and 0 bytes, so a file under one kilobyte, even an empty one, still shows 1k.
    list[0] = {"PX050123", "DAT", std::string(5000, 'x'), 0x4A65, 0x71C0};
    list[1].content = std::string(1023, 'x');
    list[2].content = std::string(1024, 'x');
    list[3].content.clear();
    sim.staticStore().setFiles(list);
    TForm1 form(Release::current());
    openQuietly(form);
    refresh(form, 10);

    // 24 bytes are two 12-byte requests: 10 files fit into pages starting at 0 and 8.
    EXPECT_EQ(receivedAtLeast(kStopOutput.size() + 24), kStopOutput + listRequest(0) + listRequest(8));
    EXPECT_EQ(form.Label1->text(), u("已经刷新目录！"));
    const auto cells = [&](int row) {
        QStringList texts;
        for (int col = 0; col < 4; ++col)
            texts << form.StringGrid1->Cells(col, row);
        return texts;
    };
    EXPECT_EQ(cells(1), (QStringList{"1", "PX050123.DAT", "4k", u("2017年3月5日14时14分")}));
    EXPECT_EQ(cells(2)[2], "1k");
    EXPECT_EQ(cells(3)[2], "1k");
    EXPECT_EQ(cells(4)[2], "1k");
    EXPECT_EQ(cells(10)[1], "F1000009.DAT");
    // Rows past the entries stay blank.
    EXPECT_EQ(cells(11)[1], "");
    // With 10 entries the grid keeps 15 rows, a header row and 14 entry rows.
    EXPECT_EQ(form.StringGrid1->RowCount(), 15);
}

TEST_F(StaticFileListWindowTest, TheFifteenthEntryGrowsTheGridAndTheEarlierReleaseSendsOnlyTheRequests)
{
    sim.staticStore().setFiles(files(17));
    TForm1 form(Release::earlier());
    openQuietly(form);
    refresh(form, 17);
    // 36 bytes are the three requests for 17 files, with nothing sent before them in this release.
    EXPECT_EQ(receivedAtLeast(36), listRequest(0) + listRequest(8) + listRequest(16));
    EXPECT_EQ(form.StringGrid1->RowCount(), 18) << "the 15th entry made 16 rows, each further one a row more";
    EXPECT_EQ(form.StringGrid1->Cells(1, 17), "F1000016.DAT");
    // isVisibleTo checks against the form, so the result holds even if the form is not shown on
    // screen.
    EXPECT_FALSE(form.Button35->isVisible() || form.Button36->isVisibleTo(&form)) << "no store buttons";

    // Listing fewer files afterwards must shrink the grid back to 15 rows and clear the rows the
    // longer list had filled.
    sim.staticStore().setFiles(files(2));
    refresh(form, 2);
    EXPECT_EQ(form.StringGrid1->RowCount(), 15) << "a refresh starts from the empty grid";
    EXPECT_EQ(form.StringGrid1->Cells(1, 3), "");
}

// The start index of a page is one byte: past 255 it would wrap to the first
// page again and list it without end.
TEST_F(StaticFileListWindowTest, MoreThan256FilesListTheFirst256OnceAndSayItInBothReleases)
{
    // 264 files would need pages starting past 255.
    sim.staticStore().setFiles(receiver_sim::StaticStore::numberedFiles(264));
    // Each release is paired with the bytes it sends before its first request.
    for (const auto& [release, before] : {std::pair{&Release::current(), kStopOutput},
                                          {&Release::earlier(), std::string()}}) {
        SCOPED_TRACE(release->version);
        TForm1 form(*release);
        openQuietly(form);
        refresh(form, 256);
        // This extra 500 ms would let a wrapped request for the first page arrive, if one were
        // sent.
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(500));

        std::string pages = before;
        // The pages start at 0, 8, …, 248: 32 requests and no more.
        for (unsigned index = 0; index < 256; index += 8)
            pages += listRequest(index);
        EXPECT_EQ(sim.received(), pages) << "each page asked for once";
        EXPECT_EQ(form.FileList.EntryCount(), 256u);
        // 257 rows are the header plus 256 entries.
        EXPECT_EQ(form.StringGrid1->RowCount(), 257);
        EXPECT_EQ(form.StringGrid1->Cells(1, 256), "F0000255.DAT");
        EXPECT_EQ(form.Label1->text(), u("已经刷新目录！只显示前256个文件！"));

        // A page injected after the list is done must not add rows.
        form.DispatchPackage(dollarFrame("FM", std::string(256, 'A')));
        EXPECT_EQ(form.FileList.EntryCount(), 256u) << "a stray page adds nothing";
    }
}

// A list is told refreshed only by its last page with every entry that page
// announced; until then the status line says it is being read.
TEST_F(StaticFileListWindowTest, TheListIsToldRefreshedOnlyWhenItsLastPageCameWholeInBothReleases)
{
    // 19 files come in pages of 8, 8 and 3 entries. The cases below stop the answers at different
    // pages.
    sim.staticStore().setFiles(files(19));
    const struct {
        const char* what;
        std::optional<ListFault> fault;
        unsigned listed;
        std::string status;
    } cases[] = {
        {"every page answered", std::nullopt, 19, "已经刷新目录！"},
        {"no page answered after a whole list", ListFault{ListFault::Kind::Silent, 0}, 0, kBeingRead},
        {"the second page never answered", ListFault{ListFault::Kind::Silent, 8}, 8, kBeingRead},
        {"the last page ends after one of its three entries", ListFault{ListFault::Kind::FirstEntryOnly, 16}, 17,
         kIncomplete},
    };
    // The skippable tick source lets skipAhead move the clock that the answer deadline is measured
    // against.
    testsupport::TickSourceInstalled ticks(testsupport::skippableTickSource);
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        TForm1 form(*release);
        openQuietly(form);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            sim.staticStore().setListFault(c.fault);
            // A page the case before left unanswered is given up at once.
            testsupport::skipAhead(FileListRead::kAnswerDeadlineMs + 1);
            form.Button7Click();
            // The being-read text is set during the click itself, before any page comes.
            EXPECT_EQ(form.Label1->text(), u(kBeingRead)) << "from the click on";
            ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == c.listed; }));
            // This 300 ms lets any page still owed arrive before the count and status are checked.
            runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));
            EXPECT_EQ(form.FileList.EntryCount(), c.listed);
            // Row 1 is blank only when nothing was listed.
            EXPECT_EQ(form.StringGrid1->Cells(1, 1), c.listed == 0 ? "" : "F1000000.DAT");
            EXPECT_EQ(form.Label1->text(), u(c.status));
            // None of these outcomes opens a dialog.
            EXPECT_TRUE(dialogs.texts().empty());
        }
    }
}

// Whatever meets a list being read (a second click, a slow receiver, a page
// answered late or never, a format, a delete), the grid ends holding one read
// of the store: each file once, in the receiver's order, from row 1.
void StaticFileListWindowTest::expectOverlappingReadsEndAsOneRead(const Release& release)
{
    using namespace std::chrono_literals;
    // A second click straight after the first, as a double-click gives.
    const auto click = [](TForm1& form) { form.Button7Click(); };
    // Lets the event loop run for `pause` before clicking again, so the pages due in that time can
    // arrive first.
    const auto after = [](std::chrono::milliseconds pause) {
        return [pause](TForm1& form) {
            runEventLoopUntil([] { return false; }, pause);
            form.Button7Click();
        };
    };
    // Waits until the first page's 8 entries are shown, then acts, so the action meets a read that
    // still owes its second page.
    const auto onceListed = [](std::function<void(TForm1&)> act) {
        return [act](TForm1& form) {
            ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 8; }));
            act(form);
        };
    };
    // Time jumps past the deadline of the page owed, then the user clicks.
    const auto pastItsDeadline = [](std::uint32_t ms, std::function<void(TForm1&)> act) {
        return [ms, act](TForm1& form) {
            testsupport::skipAhead(ms);
            act(form);
        };
    };
    // The page at index 8 is answered 1.5 s late.
    const ListFault lateSecondPage{ListFault::Kind::Late, 8, 1500ms, true};
    const struct {
        const char* what;
        std::optional<ListFault> fault;
        std::chrono::milliseconds pageDelay;  // of every page, answered in order
        std::function<void(TForm1&)> act;     // after the first click on 刷新目录
        std::chrono::milliseconds settle;     // until every page owed has come
        std::string status;
    } cases[] = {
        {"a double-click", std::nullopt, 0ms, click, 300ms, kListed},
        {"a second click 0.15 s later", std::nullopt, 0ms, after(150ms), 300ms, kListed},
        {"a second click 0.3 s later, each page 0.6 s late", std::nullopt, 600ms, after(300ms), 1500ms, kListed},
        {"a second click while the second page is late", lateSecondPage, 0ms, onceListed(click), 300ms, kListed},
        {"a second click while the second page is later than its deadline", lateSecondPage, 0ms,
         onceListed(pastItsDeadline(5000, click)), 1500ms, kListed},
        {"a second click 6 s after the second page went unanswered", ListFault{ListFault::Kind::Silent, 8, 0ms, true},
         0ms, onceListed(pastItsDeadline(6000, [](TForm1& form) {
             // The second click waits until the status line shows kTimedOut, so it starts after
             // the read was given up.
             ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u(kTimedOut); }));
             form.Button7Click();
         })),
         300ms, kListed},
        {"a format while the second page is late", lateSecondPage, 0ms,
         onceListed([](TForm1& form) { form.Button9Click(); }), 1500ms, "格式化完毕！"},
        {"a delete while the second page is late", lateSecondPage, 0ms, onceListed([](TForm1& form) {
             // Row 1 is F1000000, so afterwards the store holds 18 files and the grid must list
             // exactly those.
             selectRows(form, 1, 1);
             form.Button8Click();
         }),
         300ms, kListed},
    };
    // One form serves every case, so each case starts with whatever state the case before left.
    testsupport::TickSourceInstalled ticks(testsupport::skippableTickSource);
    TForm1 form(release);
    openQuietly(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is restored to 19 files each time, because the format and delete cases change
        // it.
        sim.staticStore().setFiles(files(19));
        sim.staticStore().setListFault(c.fault);
        // This drops the delay a previous case set, before it is set again for this case.
        sim.clearFaults();
        if (c.pageDelay > 0ms)
            sim.setFault("$$FM", {.delay = c.pageDelay});
        form.Button7Click();
        c.act(form);
        // What the receiver holds once a delete or format it was sent took effect.
        const auto listedNow = [&] { return c.status == kListed ? unsigned(sim.staticStore().files().size()) : 0u; };
        // The loop waits until the status and the entry count both match, because either can be
        // reached while the other is still changing.
        ASSERT_TRUE(runEventLoopUntil(
            [&] { return form.Label1->text() == u(c.status) && form.FileList.EntryCount() == listedNow(); }));
        // Settling lets every page still owed arrive, to show that none of them adds rows or
        // duplicates.
        runEventLoopUntil([] { return false; }, c.settle);
        const std::vector<StoredFile> stored = sim.staticStore().files();
        const unsigned listed = listedNow();
        EXPECT_EQ(form.Label1->text(), u(c.status));
        EXPECT_EQ(form.FileList.EntryCount(), listed);
        // Example: 19 entries need 20 rows, while 0 entries still leave 15.
        EXPECT_EQ(form.StringGrid1->RowCount(), std::max(15, static_cast<int>(listed) + 1));
        // The loop runs to at least row 14, so rows that a longer earlier list filled are checked
        // to be blank.
        for (unsigned row = 1; row <= std::max<unsigned>(listed, 14); ++row) {
            const std::string name = row <= listed ? stored[row - 1].name + ".DAT" : "";
            ASSERT_EQ(form.StringGrid1->Cells(1, static_cast<int>(row)), QString::fromStdString(name)) << "row " << row;
        }
        // The dialog messages of this case are cleared before the next one.
        dialogs.messages.clear();
    }
}

TEST_F(StaticFileListWindowTest, AListMetByAnotherReadAFormatOrADeleteEndsAsOneReadOfTheStore)
{
    expectOverlappingReadsEndAsOneRead(Release::current());
}

TEST_F(StaticFileListWindowTest, AListMetByAnotherReadAFormatOrADeleteEndsAsOneReadOfTheStoreInTheEarlierRelease)
{
    expectOverlappingReadsEndAsOneRead(Release::earlier());
}

// A list given up tells it only over its own "being read": a command that
// wrote the status line since keeps its text there.
TEST_F(StaticFileListWindowTest, AListGivenUpLeavesTheTextOfACommandGivenSince)
{
    sim.staticStore().setFiles(files(19));
    // The second page is never answered, so the read waits on it and then gives up.
    sim.staticStore().setListFault(ListFault{ListFault::Kind::Silent, 8, {}, true});
    testsupport::TickSourceInstalled ticks(testsupport::skippableTickSource);
    TForm1 form(Release::current());
    openQuietly(form);
    form.Button7Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 8; }));
    // Button5 reads the parameters and writes its own text to the status line while the list still
    // owes its page.
    form.Button5Click();
    // 5000 ms is past the answer deadline of the page owed.
    testsupport::skipAhead(5000);
    ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.Where() == FileListRead::State::TimedOut; }));
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("已读取设置参数！"); }));
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));
    // Giving up the list must not overwrite the parameter-read text.
    EXPECT_EQ(form.Label1->text(), u("已读取设置参数！"));
    // The entries of the first page are kept.
    EXPECT_EQ(form.FileList.EntryCount(), 8u);
}

// A read waiting to ask for its first page ends with the port: nothing is
// asked of a closed port once the page owed before is given up.
TEST_F(StaticFileListWindowTest, ClosingThePortEndsAListBeingRead)
{
    sim.staticStore().setFiles(files(19));
    testsupport::TickSourceInstalled ticks(testsupport::skippableTickSource);
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        sim.staticStore().setListFault(ListFault{ListFault::Kind::Silent, 8, {}, true});
        TForm1 form(*release);
        openQuietly(form);
        // The second click comes while the second page is owed, so the new read has to wait before
        // it asks for its first page.
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 8; }));
        form.Button7Click();
        // Button1 closes the port while that read is waiting.
        form.Button1Click();
        testsupport::skipAhead(FileListRead::kAnswerDeadlineMs + 1);
        // The page owed is given up once the deadline is past. The waiting read must then end
        // rather than send.
        ASSERT_TRUE(runEventLoopUntil([&] { return !form.FileList.AnswerOwed(); }));
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(form.Label1->text(), u("已关闭串口!"));
        // A request to the closed port would have shown a not-open dialog.
        EXPECT_TRUE(dialogs.texts().empty()) << "no request to a closed port";
        EXPECT_EQ(form.FileList.Where(), FileListRead::State::Idle);
    }
}

TEST_F(StaticFileListWindowTest, AnEmptyListIsToldOnlyWhenTheGridIsEmpty)
{
    // An empty store must open the no-files dialog and set the same text on the status line.
    sim.staticStore().setFiles({});
    TForm1 form(Release::current());
    openQuietly(form);
    form.Button7Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return !dialogs.texts().empty(); }));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"没有记录文件！"});
    EXPECT_EQ(form.Label1->text(), u("没有记录文件！"));

    dialogs.messages.clear();
    // List answers are silenced, so the only pages the form sees are the ones dispatched below.
    sim.setFault("$$FM", {.silent = true});
    form.Button7Click();
    // 32 bytes of page give exactly one entry. By the same size, a 256-byte page holds 8 entries.
    form.DispatchPackage("$GPGGA,1*00\r\n" + dollarFrame("FM", std::string(32, 'A')));
    EXPECT_EQ(form.FileList.EntryCount(), 1u) << "a list frame behind text is still read";
    EXPECT_EQ(form.Label1->text(), u("已经刷新目录！"));
    // An empty page after entries have been listed must not claim that there are no files.
    form.DispatchPackage(dollarFrame("FM", ""));
    EXPECT_TRUE(dialogs.texts().empty()) << "an empty page after entries says nothing";
}

TEST_F(StaticFileListWindowTest, DeletingSendsTheSelectedBaseNamesAndListsAgain)
{
    sim.staticStore().setFiles(files(40));
    TForm1 form(Release::current());
    openQuietly(form);
    refresh(form, 40);

    // Rows 2 and 3 hold F1000001 and F1000002.
    selectRows(form, 2, 3);
    sim.clearReceived();
    form.Button8Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "是否删除以下静态文件?\r\nF1000001.DAT\r\nF1000002.DAT\r\n");
    // The confirmation offers OK and Cancel. The delete is sent here because the fake dialog is
    // answered with OK.
    EXPECT_EQ(dialogs.messages[0].buttons, platform::MessageButtons::OkCancel);
    // The delete frame carries the base names without extension, 8 characters each and run
    // together.
    const std::string deleteFrame = dollarFrame("FD", "F1000001F1000002");
    EXPECT_EQ(receivedAtLeast(kStopOutput.size() + deleteFrame.size()).substr(0, kStopOutput.size() + deleteFrame.size()),
              kStopOutput + deleteFrame);
    // The two dialogs are the confirmation and the done message. The relisting then shows 38
    // files.
    ASSERT_TRUE(runEventLoopUntil([&] { return dialogs.texts().size() == 2 && form.FileList.EntryCount() == 38; }));
    EXPECT_EQ(dialogs.texts()[1], "删除完毕！");
    EXPECT_EQ(form.StringGrid1->Cells(1, 2), "F1000003.DAT");

    selectRows(form, 1, 29);
    sim.clearReceived();
    form.Button8Click();
    const std::string frame = receivedAtLeast(kStopOutput.size() + 241).substr(kStopOutput.size());
    // 29 names of 8 characters make 232 data bytes, plus 9 bytes of header, length, checksum and
    // line end.
    EXPECT_EQ(frame.size(), 9u + 232u) << "29 rows go in one frame";
    // 38 − 29 = 9 files are left.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 9; }));

    // The list that a delete asks for is told as a refresh's is.
    sim.staticStore().setFiles(files(19));
    refresh(form, 19);
    // Only the first page of the relisting is answered, so 8 entries show and the status stays at
    // being-read.
    sim.staticStore().setListFault(ListFault{ListFault::Kind::Silent, 8});
    dialogs.messages.clear();
    selectRows(form, 1, 1);
    form.Button8Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return dialogs.texts().size() == 2 && form.FileList.EntryCount() == 8; }));
    EXPECT_EQ(dialogs.texts()[1], "删除完毕！");
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(form.Label1->text(), u(kBeingRead)) << "the second page never came";
    sim.staticStore().setListFault(std::nullopt);

    sim.staticStore().setFiles(files(40));
    refresh(form, 40);
    dialogs.messages.clear();
    // Thirty rows are refused before anything is asked: one delete takes fewer than 30 files.
    selectRows(form, 1, 30);
    form.Button8Click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"一次只能删除少于30个文件！"});
}

TEST_F(StaticFileListWindowTest, DeletingIsRefusedWithoutAFileAndByAReceiverInStaticMode)
{
    sim.staticStore().setFiles(files(3));
    TForm1 form(Release::current());
    openQuietly(form);
    refresh(form, 3);

    // With nothing selected, the click is refused.
    form.Button8Click();
    // Row 4 is empty with 3 files, so a selection that includes it is refused.
    selectRows(form, 3, 4);
    form.Button8Click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"没有选中要删除的文件！", "不要选中没有文件名的记录行！"}));

    dialogs.messages.clear();
    // In static mode the receiver answers the delete with a refusal, and its text follows the
    // confirmation dialog.
    sim.staticStore().setStaticMode(true);
    selectRows(form, 1, 1);
    form.Button8Click();
    ASSERT_TRUE(runEventLoopUntil([&] { return dialogs.texts().size() == 2; }));
    EXPECT_EQ(dialogs.texts()[1], kStaticModeRefusal);
    EXPECT_EQ(form.FileList.EntryCount(), 3u) << "the grid stays";

    // The earlier release knows no refusal: any status is done. Its port is
    // closed, so no list is asked for.
    TForm1 earlier(Release::earlier());
    dialogs.messages.clear();
    // The answer carries the status byte 2, which the earlier release treats as done like any
    // other status.
    earlier.DispatchPackage(dollarFrame("FD", "\x02"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"删除完毕！"});
}

// Only an answer tells that the store is empty; a format the receiver never
// answers says so after the same deadline.
TEST_F(StaticFileListWindowTest, FormatPollsForItsAnswerAndTellsAnUnansweredOneFromADoneOneInBothReleases)
{
    // The frame is given an explicit length because its two length bytes are NUL.
    const std::string formatFrame("$$FD\x00\x00\x02\r\n", 9);
    const std::string timedOut = "格式化超时，接收机没有应答！请刷新目录查看。";
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        sim.staticStore().setFiles(files(3));
        // The format takes 300 ms in the simulator, so it has to be polled for.
        sim.staticStore().setFormatTime(std::chrono::milliseconds(300));
        // Extra bytes come before the real answer, so the reader has to find the later $$FD.
        sim.setFault("$$FD", {.leadingGarbage = "$$$FD"});
        TForm1 form(*release);
        // Identification has been answered, so received whole, when the
        // click returns.
        open(form);
        // This drops the dialogs and bytes left over from opening the port.
        dialogs.messages.clear();
        sim.clearReceived();
        form.Button9Click();
        EXPECT_EQ(receivedAtLeast(formatFrame.size()), formatFrame) << "no Unlogall before a format";
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                       "格式化会全部删除静态数据，而且不可恢复。是否确定执行格式化操作?", "格式化完毕！"}));
        EXPECT_EQ(form.Label1->text(), u("格式化完毕！"));
        // The difference of the poll ticks stays within 40000, so the answer came before the
        // deadline.
        EXPECT_LE(form.PollNowTick - form.PollStartTick, 40000u) << "the later $$FD was found";
        EXPECT_TRUE(sim.staticStore().files().empty());
        // After the format, the device is back to reading packages.
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());

        sim.setFault("$$FD", {.silent = true});
        sim.staticStore().setFiles(files(3));
        dialogs.messages.clear();
        {
            // The fast tick source applies only inside this block, so the 40000-tick deadline
            // passes quickly and the later steps run at normal speed.
            testsupport::TickSourceInstalled fastDeadline(testsupport::fastTickSource);
            form.Button9Click();
        }
        // Passing 40000 shows that the poll ran to its deadline.
        EXPECT_GT(form.PollNowTick - form.PollStartTick, 40000u);
        EXPECT_EQ(dialogs.texts().back(), timedOut);
        EXPECT_EQ(form.Label1->text(), u(timedOut));
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
        // The fast deadline may pass before the frame has reached the receiver.
        EXPECT_EQ(receivedAtLeast(2 * formatFrame.size()), formatFrame + formatFrame);

        dialogs.messages.clear();
        // Cancel answers the confirmation, so no frame may be sent.
        dialogs.messageAnswers = {platform::mrCancel};
        sim.clearReceived();
        form.Button9Click();
        EXPECT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(sim.received(), "") << "cancelled";
        // Faults are cleared so the next release starts without the silent answer.
        sim.clearFaults();
    }
}

// Release 1.4.2 reads the format answer's status: a receiver in static mode
// refuses and keeps its files. Release 1.3.6 knows no refusal. Only a format
// told done empties the list; after a time-out nothing is known of the store.
TEST_F(StaticFileListWindowTest, AFormatIsDoneOnlyWhenItsAnswerSaysSoAndOnlyThenEmptiesTheList)
{
    const std::string timedOut = "格式化超时，接收机没有应答！请刷新目录查看。";
    const struct {
        const char* what;
        const Release* release;
        receiver_sim::Fault fault;
        std::string outcome;
    } cases[] = {
        {"refused", &Release::current(), {}, kStaticModeRefusal},
        {"answered without its status", &Release::current(), {.truncateTo = 6}, timedOut},
        {"refused, to the earlier release", &Release::earlier(), {}, "格式化完毕！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.staticStore().setFiles(files(3));
        // Static mode is on in every case, so the simulated store keeps its three files even when
        // a release reports the format as done.
        sim.staticStore().setStaticMode(true);
        sim.setFault("$$FD", c.fault);
        TForm1 form(*c.release);
        openQuietly(form);
        refresh(form, 3);
        dialogs.messages.clear();
        {
            // Forty seconds pass in four, time enough for an answer to come.
            testsupport::TickSourceInstalled quickerDeadline(testsupport::tenfoldTickSource);
            form.Button9Click();
        }
        EXPECT_EQ(dialogs.texts().back(), c.outcome);
        EXPECT_EQ(form.Label1->text(), u(c.outcome));
        // The store keeps its files in all three cases, so the expectations below test only what
        // the window shows.
        EXPECT_EQ(sim.staticStore().files().size(), 3u);
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
        const bool done = c.outcome == "格式化完毕！";
        EXPECT_EQ(form.StringGrid1->Cells(1, 3), done ? "" : "F1000002.DAT") << "only a done format empties the list";
        EXPECT_EQ(form.FileList.EntryCount(), done ? 0u : 3u);
        sim.clearFaults();
    }
}

TEST_F(StaticFileListWindowTest, StoreButtonsSendTheirFrameAndSayItWasSet)
{
    TForm1 form(Release::current());
    openQuietly(form);
    // Button35 chooses the SD card and Button36 the memory, and each click sets its own status
    // text.
    form.Button35Click();
    EXPECT_EQ(form.Label1->text(), u("设置静态文件存储到SD卡成功"));
    form.Button36Click();
    EXPECT_EQ(form.Label1->text(), u("设置静态文件存储到内存成功"));
    // These are two 10-byte FE frames with data 1 and then 0. Since the memory was chosen last,
    // the store ends off the SD card.
    EXPECT_EQ(receivedAtLeast(20), std::string("$$FE\x01\x00\x01\x03\r\n$$FE\x01\x00\x00\x02\r\n", 20));
    EXPECT_FALSE(sim.staticStore().parameters().onSdCard);
}

TEST_F(StaticFileListWindowTest, AClosedPortIsToldAndNothingIsSent)
{
    TForm1 form(Release::current());
    // With the port never opened, each of these five buttons shows the same not-open text.
    for (QPushButton* button : {form.Button7, form.Button8, form.Button9, form.Button35, form.Button36})
        button->click();
    // Asking for the list directly gives a different not-open text.
    form.RequestFileList();
    std::vector<std::string> expected(5, "串口未打开!请先打开串口");
    expected.push_back("串口没有打开！");
    EXPECT_EQ(dialogs.texts(), expected);
    EXPECT_EQ(sim.received(), "");
}

}  // namespace
