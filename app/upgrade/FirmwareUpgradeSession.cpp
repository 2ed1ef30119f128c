/*
 * Drives one firmware upgrade from file to finish. OpenFile checks the path and opens the file;
 * Start resets the counters and begins announcing; TakeAnswer ends announcing and fixes the block
 * layout; then NextBlock and BlockWritten alternate, with Judge weighing each acknowledgement in
 * between. The read position, address, block number and bytes sent move forward together in
 * BlockWritten. They move back together in NextBlock while a fault is counted, so a rejected block
 * is rebuilt from the same bytes at the same address. Overdue measures from waitTick_, which Start
 * and BlockWritten set.
 */
#include "app/upgrade/FirmwareUpgradeSession.h"

#include <algorithm>

using namespace FirmwareUpgrade;

namespace {

constexpr const char* kFailedStatus = "升级过程中发生错误，请关闭接收机后重新升级！";
constexpr const char* kReadFailed = "读取升级文件出错，升级未完成！";
constexpr const char* kWrongFamily = "接收机硬件版本不匹配，无法升级！";
// Long enough for the user to switch the receiver on.
constexpr std::uint32_t kMostAnnouncingMs = 120'000;
// Each block is acknowledged once written; ten silent seconds mean the receiver stopped.
constexpr std::uint32_t kMostAcknowledgementWaitMs = 10'000;
constexpr const char* kNoAnswer = "接收机2分钟无应答，升级已停止！\r\n请检查接收机电源是否打开、串口选择是否正确。";
constexpr const char* kNoAnswerStatus = "接收机无应答，升级已停止！";
constexpr const char* kNoAcknowledgement = "接收机10秒未确认升级数据，升级已停止！\r\n请关闭接收机后重新升级。";

}  // namespace

std::optional<const char*> FirmwareUpgradeSession::OpenFile(const std::string& path)
{
    // RfwPosition's result is dereferenced below without a check, so the path must pass
    // PathRefusal first.
    if (const std::optional<const char*> refusal = PathRefusal(path, target_))
        return refusal;
    // TakeAnswer later compares the family the receiver answers with this value.
    family_ = FamilyCode(path, *RfwPosition(path));
    if (!file_.Open(path))
        return "未能打开升级文件！";
    // An empty file would end in a success with nothing sent.
    if (file_.Size() == 0) {
        // Closed so that FileOpen reports false after this refusal.
        file_.Close();
        return "升级文件为空，无法升级！";
    }
    return std::nullopt;
}

void FirmwareUpgradeSession::Start(unsigned faultsToFail, std::uint32_t nowTick)
{
    // Every position counter goes back to zero and the address to the target's start, so a second
    // upgrade begins at the file's first byte.
    address_ = StartAddress(target_);
    readPosition_ = 0;
    bytesSent_ = 0;
    blockNumber_ = 0;
    blockLength_ = 0;
    blockBytesRead_ = 0;
    // A fresh counter, so faults from an earlier upgrade do not carry over.
    faults_ = UpgradeFaults(faultsToFail);
    fastMode_ = false;
    running_ = true;
    announcing_ = true;
    // Overdue measures the announcing limit from this tick.
    waitTick_ = nowTick;
}

AnsiString FirmwareUpgradeSession::FirstStartFrame() const
{
    return StartFrame(0, target_);
}

AnsiString FirmwareUpgradeSession::RepeatedStartFrame()
{
    const std::uint64_t size = file_.Size();
    // A file shorter than the trailer, or a failed read, gives TrailerByte an empty string.
    const std::optional<std::string> trailer =
        size >= kTrailerSize ? file_.ReadAt(size - kTrailerSize, kTrailerSize) : std::string();
    return StartFrame(TrailerByte(trailer.value_or(std::string())), target_);
}

std::optional<FirmwareUpgradeSession::Failure> FirmwareUpgradeSession::Overdue(std::uint32_t nowTick) const
{
    // Unsigned subtraction survives a wrap of the tick counter: waitTick_ 0xFFFFFF00 and nowTick
    // 0x100 give 512 ms.
    const std::uint32_t waitedMs = nowTick - waitTick_;
    if (announcing_) {
        if (waitedMs >= kMostAnnouncingMs)
            return Failure{kNoAnswer, kNoAnswerStatus};
        return std::nullopt;
    }
    if (waitedMs >= kMostAcknowledgementWaitMs)
        return Failure{kNoAcknowledgement, kFailedStatus};
    return std::nullopt;
}

std::optional<FirmwareUpgradeSession::Failure> FirmwareUpgradeSession::TakeAnswer(const StartAnswer& answer,
                                                                                  bool fastOffered)
{
    // Announcing ends even when the answer fails, so Overdue switches to the acknowledgement
    // limit.
    announcing_ = false;
    if (answer.family != family_)
        return Failure{kWrongFamily, kWrongFamily};
    // Fast mode needs both the receiver's request and the caller's offer; blockFormat depends on
    // it, so it is set before the check below.
    fastMode_ = answer.fastMode && fastOffered;
    // A family without a block layout would leave the upgrade waiting forever.
    if (!blockFormat())
        return Failure{"升级文件的固件类型无法识别，无法升级！", kFailedStatus};
    return std::nullopt;
}

std::optional<FirmwareUpgradeSession::Failure> FirmwareUpgradeSession::Judge(const Acknowledgement& ack)
{
    // BlockWritten has already moved address_ past the block just sent, so subtracting
    // blockLength_ gives its start. A block of length 512 at 0x1000 leaves address_ at 0x1200, and
    // an acknowledgement of 0x1000 matches.
    const bool addressMatches = ack.address == address_ - blockLength_;
    const Verdict verdict = faults_.Judge(ack.status, addressMatches);
    // SameBlock and NextBlock both give no failure; NextBlock itself decides by faults_.AnyFault
    // whether to rewind.
    if (verdict.next == Verdict::Next::Fail)
        return Failure{verdict.message, kFailedStatus};
    return std::nullopt;
}

std::optional<BlockFormat> FirmwareUpgradeSession::blockFormat() const
{
    return FormatFor(family_, fastMode_);
}

FirmwareUpgradeSession::NextStep FirmwareUpgradeSession::NextBlock()
{
    // A failed upgrade has already ended.
    if (!running_)
        return NothingToSend{};
    const std::optional<BlockFormat> format = blockFormat();
    if (!format)
        return NothingToSend{};
    // While any fault is counted, this undoes what BlockWritten did for the last block, so the
    // same bytes go out with the same address and number. The blockNumber_ check keeps it from
    // running before a block was sent.
    if (faults_.AnyFault() && blockNumber_ > 0) {
        readPosition_ -= blockBytesRead_;
        address_ -= static_cast<std::uint32_t>(blockLength_);
        bytesSent_ -= blockLength_;
        --blockNumber_;
    }
    // Never past the size the file had at the start: a file that grew
    // meanwhile is not sent in part, one that shrank is an error.
    const std::uint64_t left = file_.Size() - std::min(readPosition_, file_.Size());
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(ReadSize(*format), left));
    const std::optional<std::string> data = file_.ReadAt(readPosition_, wanted);
    // A failed or short read is a failure; only a read of zero wanted bytes may come back empty.
    if (!data || data->size() != wanted)
        return Failure{kReadFailed, kReadFailed};
    if (data->empty())
        return Finished{};
    // BlockLength derives the length from the format and data size. BlockWritten advances the file
    // position by bytesRead and the address by length. The block number is cut to 16 bits.
    return Block{BuildBlock(*format, *data, address_, static_cast<std::uint16_t>(blockNumber_)), data->size(),
                 BlockLength(*format, data->size())};
}

void FirmwareUpgradeSession::BlockWritten(const Block& block, std::uint32_t nowTick)
{
    // Restarts the acknowledgement clock for Overdue. The last block's sizes are kept so NextBlock
    // can rewind and Judge can find the block's start.
    waitTick_ = nowTick;
    blockBytesRead_ = block.bytesRead;
    blockLength_ = block.length;
    readPosition_ += block.bytesRead;
    ++blockNumber_;
    address_ += static_cast<std::uint32_t>(block.length);
    bytesSent_ += block.length;
}

bool FirmwareUpgradeSession::End()
{
    running_ = false;
    announcing_ = false;
    file_.Close();
    // Read before it is cleared, so the caller still learns whether the fast rate was in use.
    const bool wasFast = fastMode_;
    fastMode_ = false;
    return wasFast;
}
