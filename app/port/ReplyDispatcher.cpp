// The handler of every reply package that arrives while no button handler
// waits for one: it echoes the receiver's text into Memo1 and routes each
// recognised reply to the feature that asked for it.
//
// What becomes of a reply is decided by when it came, not by when the window
// gets round to it. Replies are handled one at a time, in the order they
// came: what comes while one is handled (a box of its own open) waits until
// it is done, and no deadline is judged meanwhile, so none of it is late.
// NMEA lines are only echoed, so they are echoed as they come, never queued.
// Every reply already received is handled before any other modal window
// opens, so none waits behind a box the user keeps open, and features whose
// next step depends on what has come (a list read about to ask for its first
// page, a download about to start) handle what has come first.
#include "app/window/TForm1.h"

#include "app/link/ReceiverLink.h"
#include "app/link/ReplySplitting.h"
#include "platform/qt/WidgetText.h"

#include <QPlainTextEdit>

#include <utility>

using namespace ReplyRecognition;

namespace {

// Each reply is handled as at most this many bytes; longer ones are cut.
// A transfer block, up to a package long, is the exception.
constexpr std::size_t kReplyHandledSize = 300;

// Marks a reply being handled for as long as it lives, on every way out.
class ReplyBeingHandled {
public:
    explicit ReplyBeingHandled(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~ReplyBeingHandled() { flag_ = was_; }
    ReplyBeingHandled(const ReplyBeingHandled&) = delete;
    ReplyBeingHandled& operator=(const ReplyBeingHandled&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void TForm1::ZelCommDevice1Package(void*, int)
{
    receiveReplies();
}

void TForm1::receiveReplies()
{
    if (HandlingReply)
        takeWaitingPackages();
    else
        handleRepliesReceived();
}

void TForm1::handleRepliesReceived()
{
    takeWaitingPackages();
    // Each reply leaves the queue before it is handled, so the order holds
    // when a handler itself handles what has come.
    while (!RepliesToHandle.empty()) {
        const std::string reply = std::move(RepliesToHandle.front());
        RepliesToHandle.pop_front();
        const ReplyBeingHandled handling(HandlingReply);
        handleReply(reply);
    }
}

// Answers that arrive within a few milliseconds of each other come as one
// package; each is taken as if it had come alone.
void TForm1::takeWaitingPackages()
{
    ReceiverLink::TakeRepliesWaiting(*ZelCommDevice1, [this](std::string_view reply) { takeReply(reply); });
}

// An NMEA line is only echoed, so it is echoed as it comes, in the order
// lines came, whatever waits in the queue or behind a box.
void TForm1::takeReply(std::string_view reply)
{
    if (ReplySplitting::IsNmeaLine(reply))
        handleReply(reply);
    else
        RepliesToHandle.emplace_back(reply);
}

void TForm1::handleReply(std::string_view reply)
{
    // File data may hold any bytes at all, so it is never searched for
    // replies: a transfer block is a download's alone, whenever it is
    // handled, and during a download bytes that form no whole reply are
    // file data cut by a pause. Neither goes anywhere else.
    const bool whole = ReplySplitting::IsWholeReply(reply);
    if (IsDownloadBlock(reply)) {
        if (Download.Running() && whole)
            route(ReplyKind::DownloadBlock, reply);
        return;
    }
    if (Download.Running() && !whole)
        return;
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
