// Downloading one static data file in the group "静态管理": the selection in
// the grid, the target path, the start and stop, and the block-by-block
// exchange between the reply handler and Timer2.
//
// One block per request: the receiver sends the next block only when asked,
// and Timer2 asks once it has taken the last one. Packaging stays on all the
// while, so other replies and NMEA lines are read and handled as at any other
// time, and nothing piles up in the line while a box the user keeps open
// holds Timer2's ticks back: the download goes on when the box closes. Bytes
// that form no whole reply are file data cut by a pause and dropped, also when
// the download has ended before they are handled. Timer2 runs from the start
// to the end, so a request the receiver never answers times out like a reply
// of no use. The state of the download is its session.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "app/link/ReplySplitting.h"
#include "platform/system/FreeSpace.h"
#include "platform/system/LongPath.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace StaticDownload;
using platform::qtText;
using platform::utf8Text;

namespace {

constexpr const char* kIdleCaption = "开始下载";
constexpr const char* kRunningCaption = "停止下载";
constexpr const char* kNoPathYet = "请选择所要下载的静态文件！";
constexpr const char* kBadFileName = "文件名无效，无法下载！";
constexpr int kNameColumn = 1;
constexpr int kSizeColumn = 2;

QString withName(const char* text, const QString& name)
{
    return qtText(text).arg(name);
}

// A message and, after the separator, what became of the file that arrived
// (when there was one).
QString withNote(const QString& text, const char* separator, const QString& note)
{
    return note.isEmpty() ? text : text + qtText(separator) + note;
}

// The status line has room for a file's name; its folder is told in messages.
std::string nameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

void showError(const QString& text)
{
    platform::dialogs().MessageBox({utf8Text(text), "错误信息", platform::MessageIcon::Error, platform::MessageButtons::Ok});
}

}  // namespace

void TForm1::GrdSheetMouseDown(int row)
{
    MouseDownRow = row;
}

void TForm1::GrdSheetMouseUp(int row)
{
    MouseUpRow = row;
    GetFileName();
}

void TForm1::GetFileName()
{
    FileSelection = SelectRows(MouseDownRow, MouseUpRow, StringGrid1->RowCount(),
                               [this](int row) { return fileNameBytes(row); });
    if (FileSelection.nameRow) {
        DownloadName = StringGrid1->Cells(kNameColumn, *FileSelection.nameRow);
        DownloadSize = StringGrid1->Cells(kSizeColumn, *FileSelection.nameRow);
        DownloadBytes = fileSizeBytes(*FileSelection.nameRow);
    }
}

void TForm1::Button_LoadClick()
{
    if (!FileSelection.valid) {
        platform::dialogs().ShowMessage("请先选择要下载的文件！");
        return;
    }
    if (!NamesOneFile(FileSelection)) {
        platform::dialogs().ShowMessage("一次只能选择一个文件进行下载！");
        return;
    }
    const std::optional<std::string> name = LocalFileName(utf8Text(DownloadName));
    if (!name) {
        platform::dialogs().ShowMessage(kBadFileName);
        return;
    }
    SaveDialog1.FileName = *name;
    if (platform::dialogs().ExecuteSave(SaveDialog1))
        Edit_Load->setText(qtText(FolderOf(SaveDialog1.FileName) + *name));
}

void TForm1::Button_StartloadClick()
{
    if (Button_Startload->text() == qtText(kRunningCaption)) {
        const QString note = endDownload().status;
        Label1->setText(withNote(withName("已停止下载静态文件：%1", DownloadName), "，", note));
    } else {
        startDownload();
    }
}

// The target path once every check of a start has passed; nothing after
// the refusal was shown (or the user said No).
std::optional<std::string> TForm1::checkedDownloadTarget()
{
    const auto refuse = [](const char* message) {
        platform::dialogs().ShowMessage(message);
        return std::nullopt;
    };
    if (!portOpenOrSay())
        return std::nullopt;
    const std::string path = utf8Text(Edit_Load->text());
    if (path.empty() || path == kNoPathYet)
        return refuse("没有选择文件下载路径！");
    if (!FileSelection.valid)
        return refuse("没有选择要下载的文件！");
    if (!NamesOneFile(FileSelection))
        return refuse("一次只能选中一个文件下载！");
    const std::optional<std::string> name = LocalFileName(utf8Text(DownloadName));
    if (!name)
        return refuse(kBadFileName);
    // The target is the chosen folder and the receiver's name, so it can
    // never leave that folder; a path that names no folder is no path.
    const std::string folder = FolderOf(path);
    const std::optional<std::uint64_t> freeBytes = folder.empty() ? std::nullopt : platform::freeBytesAt(folder);
    if (!freeBytes)
        return refuse("没有选择文件下载路径！");
    if (!EnoughSpace(ExpectedKilobytes(utf8Text(DownloadSize)), *freeBytes))
        return refuse("磁盘剩余空间不够！");
    if (!platform::dialogs().AskYesNo("由于串口下载静态文件速度很慢，建议您使用USB下载。\r\n确定用串口下载，请单击“是(Y)”！"))
        return std::nullopt;
    const std::string target = folder + *name;
    Edit_Load->setText(qtText(target));
    // A link at the name counts as a file there: the download replaces it.
    if (platform::nameExists(target) && !platform::dialogs().AskYesNo("静态文件己存在，是否重新下载？"))
        return std::nullopt;
    return target;
}

void TForm1::startDownload()
{
    // Replies keep coming while the questions of the start are open, and are
    // handled as at any other time.
    const std::optional<std::string> target = checkedDownloadTarget();
    if (!target)
        return;
    // What has come is handled before the first request, so the download's
    // first answer is the first reply it reads. A list read in progress ends
    // here with what it listed, so no list request goes out meanwhile.
    handleRepliesReceived();
    FileList.End(false);
    Button_Startload->setText(qtText(kRunningCaption));
    Label1->setText(withName("正在下载文件：%1，请稍等！", DownloadName));
    ProgressBar2->setValue(0);
    DisableButtons();
    Download.Start(*target, DownloadBytes);
    Timer2->start();
    try {
        SendFtCmmd(kBaseNameSize, FileSelection.nameList);
    } catch (...) {
        endDownload();
        throw;
    }
    Button_Startload->setEnabled(true);
}

void TForm1::SendFtCmmd(std::size_t len, std::string_view data)
{
    writeToReceiver(TransferRequest(data.substr(0, len)));
    Download.RequestSent();
}

void TForm1::tickDownload()
{
    switch (Download.CountTick()) {
    case StaticDownloadSession::Tick::Idle:
    case StaticDownloadSession::Tick::Waiting:
        return;
    case StaticDownloadSession::Tick::GaveUp: {
        const QString note = endDownload().message;
        Label1->setText(qtText("接收机无响应!"));
        const QString text = withNote(qtText("接收机无响应!\r\n请检查接收机和电脑之间的串口线是否连接好！"), "\r\n", note);
        platform::dialogs().MessageBox(
            {utf8Text(text), "提示信息", platform::MessageIcon::Information, platform::MessageButtons::Ok});
        return;
    }
    case StaticDownloadSession::Tick::ReplyArrived:
        processDownloadReply();
        return;
    }
}

// Where a reply is bad, empty or a status out of turn, nothing happens:
// Timer2 ticks on with packaging off, and the time-out ends the download.
void TForm1::processDownloadReply()
{
    switch (Download.ProcessReply()) {
    case StaticDownloadSession::Step::None:
        return;
    case StaticDownloadSession::Step::NextBlock:
        showDownloadProgress();
        requestNextBlock();
        return;
    case StaticDownloadSession::Step::Complete:
        finishDownload();
        return;
    case StaticDownloadSession::Step::Short:
        endShort();
        return;
    case StaticDownloadSession::Step::Refused:
        endRefused();
        return;
    case StaticDownloadSession::Step::CannotCreate:
        failDownload("无法创建文件：");
        return;
    case StaticDownloadSession::Step::CannotWrite:
        failDownload("写入文件出错：");
        return;
    case StaticDownloadSession::Step::CannotName:
        keepWholeFileAside();
        return;
    }
}

void TForm1::showDownloadProgress()
{
    ProgressBar2->setValue(Download.ProgressPercent());
}

void TForm1::requestNextBlock()
{
    try {
        SendFtCmmd(0, {});
    } catch (...) {
        endDownload();
        throw;
    }
}

void TForm1::finishDownload()
{
    endDownload();
    Label1->setText(withName("静态文件：%1 下载完毕!", DownloadName));
}

// The receiver reported the end before the file was whole, or past it: what
// arrived is kept as a part, never under the file's own name.
void TForm1::endShort()
{
    const QString note = endDownload().message;
    const QString text = withName("静态文件：%1 下载不完整!", DownloadName);
    Label1->setText(text);
    showError(withNote(text, "\r\n", note));
}

void TForm1::endRefused()
{
    const QString note = endDownload().message;
    Label1->setText(withName("静态文件：%1下载出错啦！", DownloadName));
    showError(withNote(qtText("静态文件下载出错，请重启接收机！"), "\r\n", note));
}

// The file failed on the disk: the download ends at once, and says so.
void TForm1::failDownload(const char* what)
{
    const std::string target = Download.Target();
    const DownloadNote note = endDownload();
    Label1->setText(withNote(qtText(what + nameOf(target)), "，", note.status));
    showError(withNote(qtText(what + target), "\r\n", note.message));
}

// The whole file arrived, but the target's name could not be taken (a folder
// stands there, or another user's file in a shared folder): it stays where it
// stands, and the user is told where.
void TForm1::keepWholeFileAside()
{
    const std::string target = Download.Target();
    endDownload();
    const std::string kept = Download.FilePath();
    Label1->setText(qtText("无法保存为：" + nameOf(target) + "，文件完整，已保存为：" + nameOf(kept)));
    showError(qtText("无法保存为：" + target + "\r\n文件完整，已保存为：" + kept));
}

TForm1::DownloadNote TForm1::endDownload()
{
    Timer2->stop();
    const StaticDownloadSession::Ending ending = Download.End();
    ProgressBar2->setValue(0);
    Button_Startload->setText(qtText(kIdleCaption));
    dropFileDataWaiting();
    EnableButtons();
    if (!ending.keptPath)
        return {};
    const std::string& path = *ending.keptPath;
    return {qtText("文件不完整，已保存为：" + nameOf(path)), qtText("文件不完整，已收到的部分保存为：" + path)};
}

// Pieces that form no whole reply and still wait in the queue came while the
// download ran (the queue is empty when one starts): they are its file data,
// cut by a pause, and are never read as replies once it has ended.
void TForm1::dropFileDataWaiting()
{
    std::erase_if(RepliesToHandle, [](const std::string& reply) { return !ReplySplitting::IsWholeReply(reply); });
}
