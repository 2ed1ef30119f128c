// The handler of every reply package that arrives while no button handler
// waits for one: it echoes the receiver's text into Memo1 and routes each
// recognised reply to the feature that asked for it.
#include "app/window/TForm1.h"

#include "app/link/ReplySplitting.h"
#include "platform/qt/WidgetText.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

using namespace ReplyRecognition;

namespace {

// The serial component's package size: one read takes a whole package.
constexpr std::uint32_t kPackageSize = 4096;
// Each reply is handled as at most this many bytes; longer ones are cut.
constexpr std::uint32_t kReplyHandledSize = 300;
// While a static file downloads: the first reply only tells whether the
// transfer starts, the blocks that follow are up to a package long.
constexpr std::uint32_t kDownloadStartReadSize = 20;
constexpr std::uint32_t kDownloadBlockReadSize = kPackageSize;

}  // namespace

void TForm1::ZelCommDevice1Package(void*, int)
{
    if (Download.Running()) {
        readDownloadPackage();
        return;
    }
    // Answers that arrive within a few milliseconds of each other come as
    // one package; each is dispatched as if it had come alone.
    std::vector<char> buffer(kPackageSize, '\0');
    const std::uint32_t count = std::min(ZelCommDevice1->ReadPackage(buffer.data(), kPackageSize), kPackageSize);
    for (std::string_view reply : ReplySplitting::SplitReplies({buffer.data(), count}))
        DispatchPackage(reply.substr(0, kReplyHandledSize));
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
