#pragma once
// One static file download while it runs: the last transfer reply, kept
// until Timer2 takes it; the ticks since the last reply or request; what the
// reply means for the file; and the bytes received against the file's exact
// size.
//
// A download is complete only when the bytes received are exactly the size
// the receiver's directory gave; anything else it ends with is kept as the
// part that arrived. Once the transfer has begun nothing received is dropped.
#include "app/static/DownloadFile.h"
#include "app/static/StaticDownload.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class StaticDownloadSession {
public:
    // What a tick of Timer2 finds.
    enum class Tick {
        Idle,          // no download runs
        Waiting,       // no reply to process
        ReplyArrived,  // the kept reply is to be processed, once
        GaveUp,        // too many ticks since the last reply or request
    };
    // What processing the kept reply leads to.
    enum class Step {
        None,          // a bad checksum, no data, or a status out of turn: the time-out runs on
        NextBlock,     // the file was begun or has grown: the next block is due
        Complete,      // the whole file stands under the target's name
        Short,         // the receiver's end, but the file is not whole
        Refused,       // the receiver reports an error
        CannotCreate,  // the file could not be created
        CannotWrite,   // a block could not be written
        CannotName,    // the whole file could not take the target's name
    };
    // Where the file stands when a download ended: nothing when none was begun.
    struct Ending {
        std::optional<std::string> keptPath;
    };

    // A new download of the file of size bytes to the target path: nothing
    // received, no reply kept.
    void Start(const std::string& target, std::uint64_t size);
    bool Running() const { return running_; }

    // A request was written: the receiver has the quiet ticks from now on to
    // answer it.
    void RequestSent();

    // Keeps a transfer reply for the next tick; one that cannot fit the
    // buffer whole is dropped. Either way the quiet ticks start again.
    void TakeReply(std::string_view package);
    Tick CountTick();
    // True when the XOR of the kept reply's first count bytes is the byte after them.
    bool CheckCommandSum(std::size_t count) const;
    // The kept reply's data, when its checksum holds.
    std::optional<std::string_view> CheckedReplyData() const;
    // Acts on the kept reply: begins, grows or completes the file.
    Step ProcessReply();

    bool FileOpen() const { return file_ && file_->IsOpen(); }
    std::uint64_t BytesReceived() const { return bytesReceived_; }
    int ProgressPercent() const;
    const std::string& Target() const { return target_; }
    // Where the file stands now (the target's path once complete).
    std::string FilePath() const { return file_ ? file_->Path() : std::string(); }
    // No download runs any more; a file begun and not completed stays as it is.
    Ending End();

private:
    Step accept();
    Step append(std::string_view data);
    Step finish();
    bool lastByteDue() const;
    bool fileBegun() const { return file_ && file_->Begun(); }

    bool running_ = false;
    bool replyReady_ = false;
    std::array<char, StaticDownload::kReplyBufferSize> reply_{};
    std::size_t replyCount_ = 0;  // bytes of the last reply in reply_
    std::uint16_t replyLength_ = 0;
    unsigned quietTicks_ = 0;
    std::string target_;
    std::uint64_t size_ = 0;
    std::uint64_t bytesReceived_ = 0;
    std::optional<DownloadFile> file_;
};
