// The handler of every reply package that arrives while no button handler
// waits for one: it echoes the receiver's text into Memo1 and routes each
// recognised reply to the feature that asked for it.
//
// What becomes of a reply is decided by when it came, not by when the window
// gets round to it: replies are handled in the order they came, every reply
// already received is handled before a modal window opens (so none waits
// behind a box the user keeps open), and features whose next step depends on
// what has come (a list read about to ask for its first page, a download
// about to start) handle what has come first.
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
// A transfer block, up to a package long, is the exception.
constexpr std::size_t kReplyHandledSize = 300;

}  // namespace

void TForm1::ZelCommDevice1Package(void*, int)
{
    handleRepliesReceived();
}

void TForm1::handleRepliesReceived()
{
    takeWaitingPackages();
    // A reply's handler may open a box, before which this runs again: each
    // reply leaves the queue before it is handled, so the order holds.
    while (!RepliesToHandle.empty()) {
        const std::string reply = std::move(RepliesToHandle.front());
        RepliesToHandle.pop_front();
        handleReply(reply);
    }
}

// Answers that arrive within a few milliseconds of each other come as one
// package; each is queued as if it had come alone.
void TForm1::takeWaitingPackages()
{
    std::vector<char> buffer(kPackageSize, '\0');
    while (const std::uint32_t count = std::min(ZelCommDevice1->ReadPackage(buffer.data(), kPackageSize), kPackageSize))
        for (std::string_view reply : ReplySplitting::SplitReplies({buffer.data(), count}))
            RepliesToHandle.emplace_back(reply);
}

void TForm1::handleReply(std::string_view reply)
{
    if (Download.Running() && IsDownloadBlock(reply))
        route(ReplyKind::DownloadBlock, reply);
    else
        DispatchPackage(reply.substr(0, kReplyHandledSize));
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
