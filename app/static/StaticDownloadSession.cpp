#include "app/static/StaticDownloadSession.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>
#include <numeric>

using namespace StaticDownload;
using ReceiverFrames::kDataOffset;

namespace {

// Ticks of Timer2 since the last reply or request before the receiver counts
// as gone.
constexpr unsigned kMostQuietTicks = 30;

}  // namespace

void StaticDownloadSession::Start(const std::string& target, std::uint64_t size)
{
    file_.emplace();
    target_ = target;
    size_ = size;
    bytesReceived_ = 0;
    quietTicks_ = 0;
    replyReady_ = false;
    running_ = true;
}

void StaticDownloadSession::RequestSent()
{
    quietTicks_ = 0;
}

void StaticDownloadSession::TakeReply(std::string_view package)
{
    const std::uint16_t length = ReceiverFrames::DataLength(package);
    // With nothing more to arrive, the time-out ends the download.
    if (ReplyFits(length)) {
        replyCount_ = std::min(package.size(), reply_.size());
        std::copy_n(package.begin(), replyCount_, reply_.begin());
        replyLength_ = length;
        replyReady_ = true;
    }
    quietTicks_ = 0;
}

StaticDownloadSession::Tick StaticDownloadSession::CountTick()
{
    if (!running_)
        return Tick::Idle;
    if (++quietTicks_ > kMostQuietTicks) {
        quietTicks_ = 0;
        return Tick::GaveUp;
    }
    if (!replyReady_)
        return Tick::Waiting;
    replyReady_ = false;
    return Tick::ReplyArrived;
}

bool StaticDownloadSession::CheckCommandSum(std::size_t count) const
{
    if (count >= replyCount_)
        return false;
    const auto sum = std::accumulate(reply_.begin(), reply_.begin() + count, 0u,
                                     [](unsigned sum, char byte) { return sum ^ static_cast<unsigned char>(byte); });
    return sum == static_cast<unsigned char>(reply_[count]);
}

std::optional<std::string_view> StaticDownloadSession::CheckedReplyData() const
{
    if (!CheckCommandSum(replyLength_ + kDataOffset))
        return std::nullopt;
    return std::string_view(reply_.data() + kDataOffset, replyLength_);
}

StaticDownloadSession::Step StaticDownloadSession::ProcessReply()
{
    const std::optional<std::string_view> data = CheckedReplyData();
    if (!running_ || !data)
        return Step::None;
    switch (MeaningOf(*data, lastByteDue())) {
    case ReplyMeaning::Nothing:
        return Step::None;
    case ReplyMeaning::Accepted:
        return accept();
    case ReplyMeaning::Refused:
        return Step::Refused;
    case ReplyMeaning::End:
        return finish();
    case ReplyMeaning::FileData:
        return append(*data);
    }
    return Step::None;
}

// A second acceptance once the file was begun must not begin it again, which
// would drop what arrived; it is a status out of turn.
StaticDownloadSession::Step StaticDownloadSession::accept()
{
    if (fileBegun())
        return Step::None;
    quietTicks_ = 0;
    return file_->Create(target_) ? Step::NextBlock : Step::CannotCreate;
}

// Data the receiver sends before its acceptance begins the file all the same,
// so that it is kept.
StaticDownloadSession::Step StaticDownloadSession::append(std::string_view data)
{
    quietTicks_ = 0;
    if (!fileBegun() && !file_->Create(target_))
        return Step::CannotCreate;
    if (!file_->Append(data))
        return Step::CannotWrite;
    bytesReceived_ += data.size();
    return Step::NextBlock;
}

StaticDownloadSession::Step StaticDownloadSession::finish()
{
    quietTicks_ = 0;
    if (bytesReceived_ != size_)
        return Step::Short;
    // A file of no bytes may end without a block, or even without acceptance.
    if (!fileBegun() && !file_->Create(target_))
        return Step::CannotCreate;
    if (!file_->Close())
        return Step::CannotWrite;
    return file_->TakeTargetName() ? Step::Complete : Step::CannotName;
}

bool StaticDownloadSession::lastByteDue() const
{
    return fileBegun() && bytesReceived_ + 1 == size_;
}

int StaticDownloadSession::ProgressPercent() const
{
    return StaticDownload::ProgressPercent(bytesReceived_, size_);
}

StaticDownloadSession::Ending StaticDownloadSession::End()
{
    running_ = false;
    if (!fileBegun())
        return {};
    // The part is told as incomplete whatever the disk said as it closed.
    file_->Close();
    return {.keptPath = file_->Path()};
}
