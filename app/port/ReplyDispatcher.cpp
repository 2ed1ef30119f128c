// The handler of every reply package that arrives while no button handler
// waits for one: it echoes the receiver's text into Memo1 and routes each
// recognised reply to the feature that asked for it.
#include "app/window/TForm1.h"

#include "platform/qt/WidgetText.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

using namespace ReplyRecognition;

namespace {

// One package is read per notification; longer ones are cut by the read.
constexpr std::uint32_t kReplyReadSize = 300;
// While a static file downloads: the first reply only tells whether the
// transfer starts, the blocks that follow are up to 4096 bytes.
constexpr std::uint32_t kDownloadStartReadSize = 20;
constexpr std::uint32_t kDownloadBlockReadSize = 4096;

}  // namespace

void TForm1::ZelCommDevice1Package(void*, int)
{
    if (Download.Running()) {
        readDownloadPackage();
        return;
    }
    char buffer[kReplyReadSize];
    const std::uint32_t count = ZelCommDevice1->ReadPackage(buffer, kReplyReadSize);
    if (count == 0)
        return;
    DispatchPackage({buffer, std::min(count, kReplyReadSize)});
}

void TForm1::readDownloadPackage()
{
    std::vector<char> buffer(kDownloadBlockReadSize, '\0');
    const std::uint32_t size = Download.FileOpen() ? kDownloadBlockReadSize : kDownloadStartReadSize;
    const std::uint32_t count = std::min(ZelCommDevice1->ReadPackage(buffer.data(), size), size);
    const std::string_view package(buffer.data(), count);
    // Anything but a transfer block is dropped while the file streams in.
    if (IsDownloadBlock(package))
        route(ReplyKind::DownloadBlock, package);
}

void TForm1::DispatchPackage(std::string_view package)
{
    if (DisplayOn && !Upgrade.Running() && IsEchoed(package))
        Memo1->appendPlainText(platform::fromGbk(EchoText(package)));

    if (Upgrade.Running()) {
        if (IsUpgradeReply(package))
            route(ReplyKind::UpgradeReply, package);
        return;
    }
    for (std::size_t offset : FileListFrameOffsets(package, release_.scansOnlyPackageStart))
        route(ReplyKind::FileListFrame, package, offset);
    const ReplyKind kind = RecognizeByHead(package);
    if (kind != ReplyKind::None)
        route(kind, package);
}

void TForm1::route(ReplyKind kind, std::string_view package, std::size_t offset)
{
    const auto found = ReplyRoutes.find(kind);
    if (found != ReplyRoutes.end() && found->second)
        found->second(package, offset);
}
