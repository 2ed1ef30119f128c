// The file list of the group "静态管理": paging through the receiver's
// directory, deleting selected files, formatting, and the store choice.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "platform/system/Tick.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/WidgetText.h"

#include <QByteArray>
#include <QLabel>
#include <QTimer>

using namespace StaticFileList;
using platform::qtText;

namespace {

constexpr int kColumns = 4;
constexpr int kRowsAtStart = 15;
constexpr int kNameColumn = 1;
constexpr int kSizeColumn = 2;
constexpr int kCreationColumn = 3;
// The grid's fixed rows end here; later entries add rows.
constexpr unsigned kEntriesBeforeGrowing = 14;
constexpr std::uint32_t kRefreshWaitMs = 1000;
constexpr std::uint32_t kDeleteWaitMs = 500;
constexpr std::uint32_t kStoreWaitMs = 1000;
constexpr std::uint32_t kFormatDeadlineMs = 40000;
// How often an owed list page is looked for; well inside its deadline.
constexpr int kFileListClockMs = 250;
// The name cell keeps the receiver's bytes, which the requests send back
// even where the text shown cannot stand for them exactly.
constexpr int kNameBytesRole = Qt::UserRole;
// The size cell keeps the exact size, which a download must reach.
constexpr int kSizeBytesRole = Qt::UserRole;
constexpr const char* kListBeingRead = "正在读取目录......";
constexpr const char* kListIncomplete = "目录读取不完整，请重新刷新目录！";
constexpr const char* kListTimedOut = "读取目录超时，接收机没有应答！请重新刷新目录。";
constexpr const char* kStaticModeRefusal = "接收机处于静态模式，请设置为其他模式再删除文件!";

}  // namespace

void TForm1::ClearFileGrid()
{
    for (int row = 1; row < StringGrid1->RowCount(); ++row) {
        for (int col = 0; col < kColumns; ++col)
            StringGrid1->SetCells(col, row, {});
        StringGrid1->item(row, kNameColumn)->setData(kNameBytesRole, {});
        StringGrid1->item(row, kSizeColumn)->setData(kSizeBytesRole, {});
    }
    StringGrid1->setRowCount(kRowsAtStart);
}

void TForm1::RequestFileList()
{
    if (!portOpenOrSay("串口没有打开！")) {
        FileList.End(false);
        return;
    }
    writeToReceiver(ListRequest(FileList.EntryCount()));
    FileList.Asked(platform::tickCount());
    FileListClock->start(kFileListClockMs);
}

void TForm1::AddFileEntries(const std::vector<DirectoryEntry>& entries, unsigned firstIndex)
{
    unsigned index = firstIndex;
    for (const DirectoryEntry& entry : entries) {
        if (index >= kEntriesBeforeGrowing)
            StringGrid1->setRowCount(static_cast<int>(index) + 2);
        const int row = static_cast<int>(index) + 1;
        StringGrid1->SetCells(0, row, QString::number(row));
        StringGrid1->SetCells(kNameColumn, row, platform::fromGbk(entry.name));
        StringGrid1->item(row, kNameColumn)->setData(kNameBytesRole, QByteArray(entry.name.data(), qsizetype(entry.name.size())));
        StringGrid1->SetCells(kSizeColumn, row, qtText(SizeText(entry.size)));
        StringGrid1->item(row, kSizeColumn)->setData(kSizeBytesRole, QVariant::fromValue(entry.size));
        StringGrid1->SetCells(kCreationColumn, row, qtText(CreationText(entry.date, entry.time)));
        ++index;
    }
}

AnsiString TForm1::fileNameBytes(int row) const
{
    const QTableWidgetItem* cell = StringGrid1->item(row, kNameColumn);
    if (!cell)
        return {};
    const QByteArray bytes = cell->data(kNameBytesRole).toByteArray();
    return bytes.isEmpty() ? platform::toGbk(cell->text()) : AnsiString(bytes.constData(), std::size_t(bytes.size()));
}

std::uint64_t TForm1::fileSizeBytes(int row) const
{
    const QTableWidgetItem* cell = StringGrid1->item(row, kSizeColumn);
    return cell ? cell->data(kSizeBytesRole).toULongLong() : 0;
}

void TForm1::stopOutputBeforeFileCommand(std::uint32_t waitMs)
{
    if (!release_.stopsOutputBeforeFileCommands)
        return;
    writeToReceiver(ReceiverFrames::kUnlogall);
    writeToReceiver(ReceiverFrames::kOutputOffFrame);
    platform::sleepMs(waitMs);
}

void TForm1::Button7Click()
{
    if (!portOpenOrSay())
        return;
    // Said before the wait, so an earlier refresh's text never stands over
    // the list being read.
    sayFileListBeingRead();
    stopOutputBeforeFileCommand(kRefreshWaitMs);
    listFilesAfresh();
}

void TForm1::sayFileListBeingRead()
{
    Label1->setText(qtText(kListBeingRead));
    Label1->repaint();
}

// A read that replaces one still owed a page asks once that page has come
// or been given up, so no page of the one is taken for the other's. A page
// that came before this read asks for anything (during the wait before it,
// or behind a box) is handled first, as the old read's.
void TForm1::listFilesAfresh()
{
    FileList.End(false);
    handleRepliesReceived();
    ClearFileGrid();
    if (FileList.Begin(platform::tickCount()))
        RequestFileList();
}

void TForm1::StringGrid1Click()
{
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    SelectedTopRow = SelectedBottomRow = 0;
    for (const QTableWidgetSelectionRange& range : ranges) {
        SelectedTopRow = SelectedTopRow == 0 ? range.topRow() : std::min(SelectedTopRow, range.topRow());
        SelectedBottomRow = std::max(SelectedBottomRow, range.bottomRow());
    }
}

void TForm1::Button8Click()
{
    // A closed port takes nothing, so it is told before anything is written.
    if (!portOpenOrSay())
        return;
    stopOutputBeforeFileCommand(kDeleteWaitMs);
    if (SelectedTopRow == 0) {
        platform::dialogs().ShowMessage("没有选中要删除的文件！");
        return;
    }
    if (fileNameBytes(SelectedBottomRow).empty() || fileNameBytes(SelectedTopRow).empty()) {
        platform::dialogs().ShowMessage("不要选中没有文件名的记录行！");
        return;
    }
    if (SelectedBottomRow - SelectedTopRow + 1 > kMostFilesPerDelete) {
        platform::dialogs().ShowMessage("一次只能删除少于30个文件！");
        return;
    }
    std::string question = "是否删除以下静态文件?\r\n";
    std::vector<AnsiString> names;
    for (int row = SelectedTopRow; row <= SelectedBottomRow; ++row) {
        question += platform::utf8Text(StringGrid1->Cells(kNameColumn, row)) + "\r\n";
        names.push_back(fileNameBytes(row));
    }
    if (platform::dialogs().Confirm(question))
        writeToReceiver(DeleteRequest(names));
}

void TForm1::Button9Click()
{
    if (!portOpenOrSay())
        return;
    if (!platform::dialogs().Confirm("格式化会全部删除静态数据，而且不可恢复。是否确定执行格式化操作?"))
        return;
    Label1->setText(qtText("正在格式化......请稍候!"));
    Label1->repaint();
    // Where a refusal is told, the answer counts only with its status.
    const std::size_t awaited = release_.refusesDeleteInStaticMode ? kStatusBytesAfterHead : 0;
    const std::optional<AnsiString> answer = awaitReplyUnderHourglass(FormatRequest(), "$$FD", awaited, kFormatDeadlineMs);
    const std::optional<DeleteReply> reply = answer ? ReadDeleteReply(*answer, 0) : std::nullopt;
    // A release that knows no refusal takes the answer's head as done,
    // whether its status has come or not.
    const bool formatted = answer && !(reply && refusedInStaticMode(*reply));
    // A list being read is over either way; only a store known to be empty
    // empties the grid. A refused format left every file on the receiver,
    // and without an answer nothing is known of the store, so the user is
    // not told it is empty either.
    FileList.End(formatted);
    if (formatted)
        ClearFileGrid();
    const char* const outcome = formatted ? "格式化完毕！"
                                : answer  ? kStaticModeRefusal
                                          : "格式化超时，接收机没有应答！请刷新目录查看。";
    platform::dialogs().ShowMessage(outcome);
    Label1->setText(qtText(outcome));
}

void TForm1::storeStaticFilesIn(Store store, const char* doneText)
{
    if (!portOpenOrSay())
        return;
    writeToReceiver(StoreRequest(store));
    Label1->setText(qtText(doneText));
    platform::sleepMs(kStoreWaitMs);
}

void TForm1::Button35Click()
{
    storeStaticFilesIn(Store::SdCard, "设置静态文件存储到SD卡成功");
}

void TForm1::Button36Click()
{
    storeStaticFilesIn(Store::InternalMemory, "设置静态文件存储到内存成功");
}

bool TForm1::refusedInStaticMode(const DeleteReply& reply) const
{
    return release_.refusesDeleteInStaticMode && reply.status == kStaticModeStatus;
}

void TForm1::handleFileListFrame(std::string_view package, std::size_t offset)
{
    if (const auto deleted = ReadDeleteReply(package, offset)) {
        if (refusedInStaticMode(*deleted)) {
            platform::dialogs().ShowMessage(kStaticModeRefusal);
            return;
        }
        // The files deleted are gone from the list being read, so none of
        // its pages is shown, whenever it comes.
        FileList.End(false);
        Label1->setText(qtText("删除完毕！"));
        platform::dialogs().ShowMessage("删除完毕！");
        // The port may have closed while the box was open (the receiver
        // unplugged): no list can be read then.
        if (!ZelCommDevice1->fGetActive())
            return;
        sayFileListBeingRead();
        listFilesAfresh();
    } else if (const auto page = ReadListPage(package, offset)) {
        showFileListStep(FileList.TakePage(*page));
    }
}

void TForm1::showFileListStep(const FileListRead::Step& step)
{
    AddFileEntries(step.entries, step.firstIndex);
    if (step.askForPage)
        RequestFileList();
    if (step.state)
        sayFileListState(*step.state);
    if (!FileList.AnswerOwed())
        FileListClock->stop();
}

// The list is told refreshed only by the page that ends it with every entry
// it announced; until then the status line says it is being read.
void TForm1::sayFileListState(FileListRead::State state)
{
    using State = FileListRead::State;
    switch (state) {
    case State::Reading:
    case State::Idle:
        return;
    case State::Listed:
        Label1->setText(qtText("已经刷新目录！"));
        return;
    case State::Capped:
        Label1->setText(qtText("已经刷新目录！只显示前256个文件！"));
        return;
    case State::NoFiles:
        Label1->setText(qtText("没有记录文件！"));
        platform::dialogs().ShowMessage("没有记录文件！");
        return;
    case State::Incomplete:
        Label1->setText(qtText(kListIncomplete));
        return;
    case State::TimedOut:
        // A command that took the status line since (a download, an
        // upgrade) keeps its text there.
        if (Label1->text() == qtText(kListBeingRead))
            Label1->setText(qtText(kListTimedOut));
        return;
    }
}

// A page that has come is taken before the deadline is looked at, so no
// wait of the window makes it late. While a reply is being handled, a page
// may wait behind it: the deadline is looked at once it is done.
void TForm1::lookAtFileListClock()
{
    if (HandlingReply)
        return;
    handleRepliesReceived();
    showFileListStep(FileList.Look(platform::tickCount()));
}
