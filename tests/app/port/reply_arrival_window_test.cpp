// Replies that have come, on the real window against the simulated receiver:
// whether one shares a write with another reply or a GGA line, comes while a
// box is open or while the window waits, what becomes of it is decided by
// when it came, and nothing else is taken for it. A box the user keeps open
// is scripted: whatever arrives while it is open comes in, then the tick
// moves on the time the user reads it.
#include "app/static/StaticDownload.h"
#include "app/window/Unit2.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/ByteString.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/GridClicks.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TickSources.h"
#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/StaticStore.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <ostream>
#include <vector>

namespace {

using namespace std::chrono_literals;
using receiver_sim::Fault;
using receiver_sim::JoinNext;
using receiver_sim::ListFault;
using receiver_sim::StoredFile;
using receiver_sim::TransferFault;

const std::string kListed = "已经刷新目录！";
const std::string kLostDevice = "串口设备已断开，已关闭串口！";
const std::string kTableWritten = "写频道频率成功!";
// A minute of the receiver's GGA output: more than a package holds.
constexpr std::size_t kMinuteOfGga = 60;
// How long the user reads the box a case keeps open: past a list page's deadline.
constexpr std::uint32_t kBoxReadMs = 6000;

const JoinNext kBehind{JoinNext::Place::Behind};
const JoinNext kInFront{JoinNext::Place::InFront};
const JoinNext kFiveMsBehind{JoinNext::Place::Behind, 5ms};

// The page from this index held until it joins the receiver's next write.
ListFault joined(std::size_t index, JoinNext join)
{
    return {.kind = ListFault::Kind::Joined, .atIndex = index, .once = true, .join = join};
}

enum class Releases { Both, Current, Earlier };

class ReplyArrivalWindowTest;

struct Case {
    const char* name;
    Releases releases;
    // Everything up to the moment the replies meet.
    std::function<void(ReplyArrivalWindowTest&, TForm1&)> act;
    // The box the user keeps open, and what has come (or what the user has
    // done) by the time the user closes it; none for a case without one.
    std::string box;
    std::function<bool(ReplyArrivalWindowTest&, TForm1&)> cameWhileBoxOpen;
    // How it must end.
    std::function<void(ReplyArrivalWindowTest&, TForm1&)> check;
};

struct CaseInRelease {
    const Case* c;
    const Release* release;
};

class ReplyArrivalWindowTest : public ReceiverWindowTest,
                               public ::testing::WithParamInterface<CaseInRelease> {
public:
    using ReceiverWindowTest::dialogs;
    using ReceiverWindowTest::sim;

    ReplyArrivalWindowTest()
    {
        std::vector<StoredFile> files;
        for (int i = 0; i < 19; ++i)
            files.push_back({"F" + std::to_string(1000000 + i), "DAT", testsupport::patternedContent(1500 + 100 * i)});
        sim.staticStore().setFiles(files);
        sim.setNmeaInterval(100ms);
    }

    // Refreshes and waits for the first page.
    void readFirstPage(TForm1& form)
    {
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 8; }));
    }

    void listAll(TForm1& form)
    {
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.Where() == FileListRead::State::Listed; }));
    }

    static void selectFirstRow(TForm1& form)
    {
        form.StringGrid1->clearSelection();
        form.StringGrid1->setRangeSelected({1, 0, 1, 3}, true);
    }

    // The first file clicked and a folder chosen for it, from a whole list.
    void chooseFirstFileToDownload(TForm1& form)
    {
        listAll(form);
        clickCell(*form.StringGrid1, 1, 1);
        dialogs.fileAnswers = {target / "x.dat"};
        form.Button_LoadClick();
    }

    // The grid holds the receiver's files once, in its order, from row 1,
    // once a read has listed them and the status line says so.
    void expectOneReadOfTheStore(TForm1& form)
    {
        const auto stored = [&] { return sim.staticStore().files(); };
        ASSERT_TRUE(runEventLoopUntil([&] {
            return form.Label1->text() == u(kListed) && form.FileList.Where() == FileListRead::State::Listed
                   && form.FileList.EntryCount() == stored().size();
        }));
        const std::vector<StoredFile> files = stored();
        EXPECT_EQ(form.StringGrid1->RowCount(), std::max<int>(15, int(files.size()) + 1));
        for (std::size_t row = 1; row <= std::max<std::size_t>(files.size(), 14); ++row) {
            const std::string name = row <= files.size() ? files[row - 1].name + ".DAT" : "";
            ASSERT_EQ(form.StringGrid1->Cells(1, int(row)), QString::fromStdString(name)) << "row " << row;
        }
    }

    void expectFirstFileDownloaded(TForm1& form)
    {
        ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("静态文件：F1000000.DAT 下载完毕!"); }));
        EXPECT_EQ(target.read("F1000000.DAT"), sim.staticStore().files()[0].content);
    }

    void expectRadioTableShown(TForm1& form)
    {
        EXPECT_EQ(form.StringGrid2->Cells(1, 1), "459.225");
        EXPECT_EQ(form.StringGrid2->Cells(2, 16), "460.725");
    }

    void setWifiPassword(TForm1& form)
    {
        form.Edit26->setText("wifi2024pass");
        form.Button37Click();
    }

    void setRemotePassword(TForm1& form)
    {
        form.Edit28->setText("Survey2024");
        form.Edit29->setText("Survey2024");
        form.Button34Click();
    }

    bool toldOnce(const std::string& text) const
    {
        const std::vector<std::string> told = dialogs.texts();
        return std::count(told.begin(), told.end(), text) == 1;
    }

    bool told(const std::string& text) const
    {
        const std::vector<std::string> told = dialogs.texts();
        return std::ranges::find(told, text) != told.end();
    }

    bool toldLostDevice() const
    {
        return std::ranges::any_of(dialogs.texts(), [](const std::string& text) { return text.starts_with(kLostDevice); });
    }

    // As the cable pulled out while a box is open: the port closes behind it.
    bool unpluggedBehindTheBox(TForm1& form)
    {
        sim.unplug();
        return form.Button1->text() == u("打开串口");
    }

    // The numbers of the simulator's GGA lines in the display, in the order shown.
    static std::vector<unsigned> ggaLinesEchoed(const TForm1& form)
    {
        std::vector<unsigned> numbers;
        for (const QString& line : form.Memo1->toPlainText().split('\n')) {
            const qsizetype star = line.indexOf('*');
            if (!line.startsWith("$GPGGA,") || star < 0)
                continue;
            const qsizetype comma = line.lastIndexOf(',', star);
            bool isNumber = false;
            const unsigned number = line.mid(comma + 1, star - comma - 1).toUInt(&isNumber);
            if (isNumber)
                numbers.push_back(number);
        }
        return numbers;
    }

    // Every GGA line the simulator sent since the first one shown is shown
    // once, in the order it was sent.
    void expectGgaLinesEchoedOnceInOrder(const TForm1& form, std::size_t atLeast)
    {
        const std::vector<unsigned> numbers = ggaLinesEchoed(form);
        ASSERT_GE(numbers.size(), atLeast);
        for (std::size_t i = 1; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "line " << i << " of " << numbers.size();
    }

    // The download's kept block is taken by Timer2 well after it came, so a
    // click can fall between the two.
    void startDownloadSlowly(TForm1& form)
    {
        form.Timer2->setInterval(1500);
        sim.clearReceived();
        form.Button_StartloadClick();
        const std::string nextBlock = StaticDownload::NextBlockRequest();
        ASSERT_TRUE(runEventLoopUntil([&] { return sim.received().find(nextBlock) != std::string::npos; }));
        runEventLoopUntil([] { return false; }, 300ms);
    }

    TestFolder target;
    TForm2 unlockDialog;
    // The status line when the user closed the box.
    QString statusAtBoxClose;
    // Every box in the order it opened, with channel 1's transmit cell of
    // the radio grid at that moment.
    std::vector<std::pair<std::string, QString>> boxesSeen;
    // GGA lines in the display when the user's box opened.
    std::size_t ggaEchoedAtBoxOpen = 0;
};

bool listEnded(ReplyArrivalWindowTest&, TForm1& form)
{
    return form.FileList.Where() != FileListRead::State::Reading;
}

// The page owed has come: handled, or waiting its turn behind the reply
// whose box is open.
bool owedPageCame(ReplyArrivalWindowTest&, TForm1& form)
{
    const auto isListPage = [](const std::string& reply) { return reply.starts_with("$$FM"); };
    return !form.FileList.AnswerOwed() || std::ranges::any_of(form.RepliesWaiting(), isListPage);
}

bool radioTableShown(TForm1& form)
{
    return !form.StringGrid2->Cells(1, 1).isEmpty();
}

bool radioTableCame(ReplyArrivalWindowTest&, TForm1& form)
{
    return radioTableShown(form);
}

// A delete confirmed while the list's second page is owed: the page comes
// with the delete's answer, whose box the user reads for a while.
Case deleteWithThePageOwed(const char* name, JoinNext join)
{
    return {name, Releases::Both,
            [join](ReplyArrivalWindowTest& t, TForm1& form) {
                t.sim.staticStore().setListFault(joined(8, join));
                t.readFirstPage(form);
                ReplyArrivalWindowTest::selectFirstRow(form);
                form.Button8Click();
            },
            "删除完毕！", owedPageCame,
            [](ReplyArrivalWindowTest& t, TForm1& form) {
                EXPECT_NE(t.statusAtBoxClose, u(kListed)) << "no list told refreshed before the new read's last page";
                t.expectOneReadOfTheStore(form);
            }};
}

// A list read whose second page comes in one write with an answer that
// opens a box, which the user reads for a while.
Case pageBehindABox(const char* name, Releases releases, std::string box,
                    std::function<void(ReplyArrivalWindowTest&, TForm1&)> answerWithABox)
{
    return {name, releases,
            [answerWithABox](ReplyArrivalWindowTest& t, TForm1& form) {
                t.sim.staticStore().setListFault(joined(8, kBehind));
                t.readFirstPage(form);
                answerWithABox(t, form);
            },
            box, owedPageCame,
            [](ReplyArrivalWindowTest& t, TForm1& form) { t.expectOneReadOfTheStore(form); }};
}

// The radio's table, asked for first, and its air baud, asked for next,
// come in one write, the table where join puts it.
Case twoRadioAnswersInOneWrite(const char* name, JoinNext join)
{
    return {name, Releases::Both,
            [join](ReplyArrivalWindowTest& t, TForm1& form) {
                t.sim.radio().setAirRate(receiver_sim::kRadioRate9600);
                t.sim.setFault(receiver_sim::radioKey('c'), Fault{.joinsNext = join});
                form.Button13Click();
                form.Button19Click();
            },
            {}, {},
            [](ReplyArrivalWindowTest& t, TForm1& form) {
                ASSERT_TRUE(runEventLoopUntil([&] { return radioTableShown(form); }));
                t.expectRadioTableShown(form);
                EXPECT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("现用电台空中波特率:9600"); }))
                    << "the answer to the later request keeps its text";
            }};
}

// A GGA line, marked so that its echo shows, sent in one write with the answer behind it.
const std::string kMarkedGga = "$GPGGA,IN-FRONT-OF-THE-ANSWER*00\r\n";

// A password set with a GGA line in front of its answer, in one write.
Case ggaLineInFrontOfAPasswordAnswer(const char* name, const char* answerKey,
                                     void (ReplyArrivalWindowTest::*setPassword)(TForm1&), std::string told)
{
    return {name, Releases::Both,
            [answerKey, setPassword](ReplyArrivalWindowTest& t, TForm1& form) {
                t.sim.setFault(answerKey, Fault{.leadingGarbage = kMarkedGga});
                (t.*setPassword)(form);
            },
            {}, {},
            [told](ReplyArrivalWindowTest& t, TForm1& form) {
                EXPECT_TRUE(t.toldOnce(told));
                EXPECT_TRUE(runEventLoopUntil([&] { return form.Memo1->toPlainText().contains("IN-FRONT-OF-THE-ANSWER"); }))
                    << "the GGA line is echoed";
            }};
}

// A password set while a list read is owed its second page, which comes in
// one write with the password's answer, in front of it.
Case listPageInFrontOfAPasswordAnswer(const char* name, void (ReplyArrivalWindowTest::*setPassword)(TForm1&),
                                      std::string told)
{
    return {name, Releases::Both,
            [setPassword](ReplyArrivalWindowTest& t, TForm1& form) {
                t.sim.staticStore().setListFault(joined(8, kInFront));
                t.readFirstPage(form);
                (t.*setPassword)(form);
            },
            {}, {},
            [told](ReplyArrivalWindowTest& t, TForm1& form) {
                EXPECT_TRUE(t.toldOnce(told));
                t.expectOneReadOfTheStore(form);
            }};
}

// A delete answer's frame, as file data may hold it.
const std::string kDeleteAnswerBytes = receiver_sim::dollarFrame("FD", std::string(1, '\0'));

// The first file of the store, its second block (from byte 1024 on) holding
// a delete answer's bytes twice.
void holdDeleteAnswersInTheSecondBlock(ReplyArrivalWindowTest& t)
{
    using testsupport::patternedContent;
    std::vector<StoredFile> files = t.sim.staticStore().files();
    files[0].content = patternedContent(1100) + kDeleteAnswerBytes + patternedContent(100) + kDeleteAnswerBytes
                       + patternedContent(900);
    t.sim.staticStore().setFiles(files);
}

// A password set right after a download's block came, before Timer2 takes it.
Case passwordRightAfterADownloadBlock(const char* name, void (ReplyArrivalWindowTest::*setPassword)(TForm1&),
                                      std::string told)
{
    return {name, Releases::Both,
            [setPassword](ReplyArrivalWindowTest& t, TForm1& form) {
                t.chooseFirstFileToDownload(form);
                t.startDownloadSlowly(form);
                (t.*setPassword)(form);
                form.Timer2->setInterval(300);
            },
            {}, {},
            [told](ReplyArrivalWindowTest& t, TForm1& form) {
                EXPECT_TRUE(t.toldOnce(told));
                t.expectFirstFileDownloaded(form);
            }};
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        deleteWithThePageOwed("DeleteAnsweredWithTheOwedPageBehind", kBehind),
        deleteWithThePageOwed("DeleteAnsweredWithTheOwedPageInFront", kInFront),
        deleteWithThePageOwed("DeleteAnsweredWithTheOwedPageFiveMsLater", kFiveMsBehind),
        {"APageThatCameDuringTheWaitBeforeARead", Releases::Current,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.sim.staticStore().setListFault(ListFault{ListFault::Kind::Late, 8, 500ms, true});
             t.readFirstPage(form);
             // The second click 4.2 s after the page was asked for; the page
             // comes half a second into the wait that stops the output.
             testsupport::skipAhead(4200);
             form.Button7Click();
         },
         {}, {}, [](ReplyArrivalWindowTest& t, TForm1& form) { t.expectOneReadOfTheStore(form); }},
        {"ADownloadsFirstAnswerBehindTheOwedListPage", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.chooseFirstFileToDownload(form);
             t.sim.staticStore().setListFault(joined(0, kInFront));
             form.Button7Click();
             form.Button_StartloadClick();
         },
         {}, {}, [](ReplyArrivalWindowTest& t, TForm1& form) { t.expectFirstFileDownloaded(form); }},
        {"AGgaLineInFrontOfTheParametersAnswer", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.sim.staticStore().setParameters({.interval = 10, .mask = 30, .prefix = "P", .serial = "042"});
             form.Button22Click();
             t.sim.setFault("$$FJ", Fault{.joinsNext = kBehind});
             form.Button5Click();
         },
         {}, {},
         [](ReplyArrivalWindowTest&, TForm1& form) {
             ASSERT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u("已读取设置参数！"); }));
             EXPECT_EQ(form.Edit2->text(), "10");
             EXPECT_EQ(form.Edit3->text(), "30");
         }},
        // The newer release stops the output before it reads the list.
        {"AGgaLineInFrontOfAListPage", Releases::Earlier,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             form.Button22Click();
             t.sim.staticStore().setListFault(joined(8, kBehind));
             form.Button7Click();
         },
         {}, {}, [](ReplyArrivalWindowTest& t, TForm1& form) { t.expectOneReadOfTheStore(form); }},
        twoRadioAnswersInOneWrite("TheAirBaudAnswerInFrontOfTheTableAnswer", kBehind),
        twoRadioAnswersInOneWrite("TheTableAnswerInFrontOfTheAirBaudAnswer", kInFront),
        {"AFormatAnsweredByItsHeadFirst", Releases::Earlier,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.listAll(form);
             t.sim.staticStore().setFormatTime(0ms);
             t.sim.setFault("$$FD", Fault{.splitAt = 6, .splitPause = 5000ms});
             form.Button9Click();
         },
         {}, {},
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             EXPECT_EQ(t.dialogs.texts().back(), "格式化完毕！");
             EXPECT_EQ(form.Label1->text(), u("格式化完毕！"));
             EXPECT_EQ(form.FileList.EntryCount(), 0u);
             EXPECT_EQ(form.StringGrid1->Cells(1, 1), "");
         }},
        pageBehindABox("APageBehindTheStaticModeRefusal", Releases::Current,
                       "接收机处于静态模式，请设置为其他模式再删除文件!",
                       [](ReplyArrivalWindowTest& t, TForm1& form) {
                           t.sim.staticStore().setStaticMode(true);
                           ReplyArrivalWindowTest::selectFirstRow(form);
                           form.Button8Click();
                       }),
        pageBehindABox("APageBehindTheTableWrittenBox", Releases::Both, "写频道频率成功!",
                       [](ReplyArrivalWindowTest& t, TForm1& form) {
                           form.UnlockDialog = &t.unlockDialog;
                           t.dialogs.modalScripts.push_back([&t](platform::ModalForm&) {
                               t.unlockDialog.Edit1->setText(TForm2::UnlockText);
                               t.unlockDialog.Button1->click();
                           });
                           form.Button15Click();
                           form.Button14Click();
                       }),
        pageBehindABox("APageBehindTheDefaultTableBox", Releases::Both, "读回频率成功，而且频率值为默认值！",
                       [](ReplyArrivalWindowTest&, TForm1& form) { form.Button13Click(); }),
        {"ADownloadsBlockCutByAPauseHoldingADeleteAnswersBytes", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             holdDeleteAnswersInTheSecondBlock(t);
             t.chooseFirstFileToDownload(form);
             t.sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::CutByPause, 2});
             // Its time-out soon after the cut block's rest has come.
             form.Timer2->setInterval(50);
             t.sim.clearReceived();
             form.Button_StartloadClick();
         },
         {}, {},
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             ASSERT_TRUE(runEventLoopUntil([&] { return form.Button_Startload->text() == u("开始下载"); }));
             EXPECT_EQ(form.Label1->text(), u("接收机无响应!"));
             EXPECT_EQ(t.dialogs.texts().size(), 2u) << "the download's question and its end";
             EXPECT_TRUE(t.dialogs.texts().back().find("文件不完整，已收到的部分保存为：") != std::string::npos)
                 << "the first block is kept";
             EXPECT_EQ(form.Memo1->toPlainText(), "") << "file data is not echoed";
             EXPECT_EQ(t.sim.received().find("$$FM"), std::string::npos) << "no list asked for meanwhile";
         }},
        ggaLineInFrontOfAPasswordAnswer("AGgaLineInFrontOfTheWifiAnswer", "$$GY",
                                        &ReplyArrivalWindowTest::setWifiPassword, "密码设置成功"),
        ggaLineInFrontOfAPasswordAnswer("AGgaLineInFrontOfTheRemoteAnswer", "$$IC",
                                        &ReplyArrivalWindowTest::setRemotePassword, "密码设置成功！"),
        listPageInFrontOfAPasswordAnswer("AnOwedListPageInFrontOfTheWifiAnswer",
                                         &ReplyArrivalWindowTest::setWifiPassword, "密码设置成功"),
        listPageInFrontOfAPasswordAnswer("AnOwedListPageInFrontOfTheRemoteAnswer",
                                         &ReplyArrivalWindowTest::setRemotePassword, "密码设置成功！"),
        {"TwoRadioTablesInOneWrite", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             // The first answer, the default table, is held until the second,
             // with channel 1 sent on another frequency, goes out behind it.
             t.sim.setDelayedHandler(receiver_sim::radioKey('c'),
                                     // The simulator calls a copy of the handler each time.
                                     [answered = std::make_shared<int>(0)](const receiver_sim::Request&) {
                                         receiver_sim::RadioTable table = receiver_sim::defaultRadioTable();
                                         if ((*answered)++ == 0)
                                             return receiver_sim::DelayedReply{
                                                 .bytes = receiver_sim::radioTableReply(table), .joinsNext = kInFront};
                                         table.transmit[1] += 40;
                                         return receiver_sim::DelayedReply{.bytes = receiver_sim::radioTableReply(table)};
                                     });
             form.Button13Click();
             form.Button13Click();
         },
         {}, {},
         [](ReplyArrivalWindowTest& t, TForm1&) {
             ASSERT_TRUE(runEventLoopUntil([&] { return t.boxesSeen.size() == 2; }));
             EXPECT_EQ(t.boxesSeen[0], std::make_pair(std::string("读回频率成功，而且频率值为默认值！"), QString("459.325")))
                 << "the earlier answer's box, over its own table";
             EXPECT_TRUE(t.boxesSeen[1].first.starts_with("请注意:频道")) << t.boxesSeen[1].first;
             EXPECT_EQ(t.boxesSeen[1].second, "460.325") << "the later answer's box, over its own table";
         }},
        {"APageAnsweredWhileTheDownloadQuestionIsOpen", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.chooseFirstFileToDownload(form);
             t.sim.staticStore().setListFault(ListFault{ListFault::Kind::Late, 8, 1000ms, true});
             t.readFirstPage(form);
             form.Button_StartloadClick();
         },
         "由于串口下载静态文件速度很慢，建议您使用USB下载。\r\n确定用串口下载，请单击“是(Y)”！", listEnded,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.expectFirstFileDownloaded(form);
             EXPECT_EQ(form.FileList.EntryCount(), 19u);
             EXPECT_EQ(form.StringGrid1->Cells(1, 19), "F1000018.DAT");
         }},
        {"TheRadioTableAnsweredWhileTheDownloadQuestionIsOpen", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.chooseFirstFileToDownload(form);
             t.sim.setFault(receiver_sim::radioKey('c'), Fault{.delay = 300ms});
             form.Button13Click();
             form.Button_StartloadClick();
         },
         "由于串口下载静态文件速度很慢，建议您使用USB下载。\r\n确定用串口下载，请单击“是(Y)”！", radioTableCame,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.expectFirstFileDownloaded(form);
             t.expectRadioTableShown(form);
         }},
        // The receiver sends the radio's answer unasked, behind the first
        // block; its box stays open for a minute of GGA output.
        {"ABoxHeldBehindADownloadBlockWhileGgaLinesCome", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.chooseFirstFileToDownload(form);
             form.Button22Click();
             t.sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::RadioAnswerBehind, 1});
             form.Button_StartloadClick();
         },
         kTableWritten,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             return ReplyArrivalWindowTest::ggaLinesEchoed(form).size() >= t.ggaEchoedAtBoxOpen + kMinuteOfGga;
         },
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.expectFirstFileDownloaded(form);
             EXPECT_TRUE(t.toldOnce(kTableWritten));
             t.expectGgaLinesEchoedOnceInOrder(form, kMinuteOfGga);
         }},
        // The block that waits behind the box holds a delete answer's bytes,
        // and the download ends while it waits.
        {"AReceiverUnpluggedBehindABoxHeldDuringADownload", Releases::Current,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             holdDeleteAnswersInTheSecondBlock(t);
             t.chooseFirstFileToDownload(form);
             t.sim.staticStore().setTransferFault(TransferFault{TransferFault::Kind::RadioAnswerInFront, 2});
             form.Button_StartloadClick();
         },
         kTableWritten, &ReplyArrivalWindowTest::unpluggedBehindTheBox,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             ASSERT_TRUE(runEventLoopUntil([&] { return t.toldLostDevice() && form.RepliesWaiting().empty(); }));
             runEventLoopUntil([] { return false; }, 300ms);
             EXPECT_FALSE(form.Download.Running());
             EXPECT_FALSE(t.told("删除完毕！")) << "file data read as a delete's answer";
             EXPECT_FALSE(t.told("串口没有打开！")) << "a request asked of the closed port";
             EXPECT_NE(form.Label1->text(), u("正在读取目录......"));
         }},
        {"AReceiverUnpluggedWhileTheDeleteAnswersBoxIsOpen", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.listAll(form);
             ReplyArrivalWindowTest::selectFirstRow(form);
             form.Button8Click();
         },
         "删除完毕！", &ReplyArrivalWindowTest::unpluggedBehindTheBox,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             ASSERT_TRUE(runEventLoopUntil([&] { return t.toldLostDevice(); }));
             runEventLoopUntil([] { return false; }, 300ms);
             EXPECT_FALSE(t.told("串口没有打开！")) << "a list asked of the closed port";
             EXPECT_EQ(form.Label1->text(), u("已关闭串口!"));
         }},
        passwordRightAfterADownloadBlock("AWifiPasswordSetRightAfterADownloadBlockCame",
                                         &ReplyArrivalWindowTest::setWifiPassword, "密码设置成功"),
        passwordRightAfterADownloadBlock("ARemotePasswordSetRightAfterADownloadBlockCame",
                                         &ReplyArrivalWindowTest::setRemotePassword, "密码设置成功！"),
        // The GGA line began in a write before the answer's.
        {"AWifiAnswerBehindTheTailOfAGgaLine", Releases::Both,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.sim.setFault("$$GY", Fault{.leadingGarbage = kMarkedGga, .splitAt = 12, .splitPause = 300ms});
             t.setWifiPassword(form);
         },
         {}, {}, [](ReplyArrivalWindowTest& t, TForm1&) { EXPECT_TRUE(t.toldOnce("密码设置成功")); }},
        // The list's answer comes during the password's wait, and its box
        // stays open while more GGA lines come. The newer release stops the
        // output before it reads the list.
        {"GgaLinesThatCameDuringAPasswordWaitAreEchoedInOrder", Releases::Earlier,
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             t.sim.staticStore().setFiles({});
             t.sim.staticStore().setListFault(ListFault{ListFault::Kind::Late, 0, 1000ms, true});
             t.sim.setFault("$$IC", Fault{.delay = 1000ms});
             form.Button22Click();
             ASSERT_TRUE(runEventLoopUntil([&] { return !ReplyArrivalWindowTest::ggaLinesEchoed(form).empty(); }));
             form.Button7Click();
             runEventLoopUntil([] { return false; }, 300ms);
             t.setRemotePassword(form);
         },
         "没有记录文件！",
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             return ReplyArrivalWindowTest::ggaLinesEchoed(form).size() >= t.ggaEchoedAtBoxOpen + 5;
         },
         [](ReplyArrivalWindowTest& t, TForm1& form) {
             EXPECT_TRUE(t.toldOnce("密码设置成功！"));
             t.expectGgaLinesEchoedOnceInOrder(form, 15);
         }},
    };
    return table;
}

TEST_P(ReplyArrivalWindowTest, AReplyThatCameIsHandledByWhenItCame)
{
    const auto [c, release] = GetParam();
    testsupport::TickSourceInstalled ticks(testsupport::skippableTickSource);
    TForm1 form(*release);
    form.show();
    openQuietly(form);
    dialogs.whileOpen = [&](const platform::MessageRequest& box) {
        boxesSeen.emplace_back(box.text, form.StringGrid2->Cells(1, 2));
        if (box.text != c->box)
            return;
        ggaEchoedAtBoxOpen = ggaLinesEchoed(form).size();
        EXPECT_TRUE(runEventLoopUntil([&] { return c->cameWhileBoxOpen(*this, form); })) << "a reply did not come in";
        statusAtBoxClose = form.Label1->text();
        testsupport::skipAhead(kBoxReadMs);
    };
    c->act(*this, form);
    c->check(*this, form);
}

std::vector<CaseInRelease> everyCaseInItsReleases()
{
    std::vector<CaseInRelease> params;
    for (const Case& c : cases()) {
        if (c.releases != Releases::Earlier)
            params.push_back({&c, &Release::current()});
        if (c.releases != Releases::Current)
            params.push_back({&c, &Release::earlier()});
    }
    return params;
}

std::string caseName(const ::testing::TestParamInfo<CaseInRelease>& info)
{
    return std::string(info.param.c->name) + (info.param.release == &Release::current() ? "" : "InTheEarlierRelease");
}

void PrintTo(const CaseInRelease& param, std::ostream* out)
{
    *out << param.c->name << " in " << param.release->version;
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ReplyArrivalWindowTest, ::testing::ValuesIn(everyCaseInItsReleases()), caseName);

}  // namespace
