#include "app/static/StaticDownloadSession.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>
#include <numeric>

using namespace StaticDownload;
using ReceiverFrames::kDataOffset;

namespace {

// Ticks of Timer2 without a reply before the receiver counts as gone.
constexpr unsigned kMostQuietTicks = 30;

}  // namespace

void StaticDownloadSession::Start()
{
    bytesReceived_ = 0;
    quietTicks_ = 0;
    replyReady_ = false;
    running_ = true;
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
    ++quietTicks_;
    if (!running_)
        return Tick::Idle;
    if (quietTicks_ > kMostQuietTicks) {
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

bool StaticDownloadSession::OpenTarget(const std::string& path)
{
    return target_.Create(path);
}

bool StaticDownloadSession::Append(std::string_view data)
{
    if (!target_.Append(data))
        return false;
    bytesReceived_ += data.size();
    return true;
}

int StaticDownloadSession::ProgressPercent() const
{
    return StaticDownload::ProgressPercent(bytesReceived_, expectedKilobytes_);
}

bool StaticDownloadSession::EndsWhole() const
{
    return StaticDownload::EndsWhole(bytesReceived_, expectedKilobytes_);
}

bool StaticDownloadSession::CompleteTarget()
{
    return target_.Complete();
}

StaticDownloadSession::Ending StaticDownloadSession::End()
{
    running_ = false;
    if (!target_.IsOpen())
        return {};
    return {.fileBegun = true, .partialPath = target_.KeepPartial()};
}
