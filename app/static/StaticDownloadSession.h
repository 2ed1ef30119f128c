#pragma once
// One static file download while it runs: the last transfer reply, kept
// until Timer2 takes it; the ticks without a reply; the bytes received
// against the size the grid showed; and the file they go to.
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
        GaveUp,        // too many ticks without a reply
    };
    // What became of the part of the file that arrived, when a download ended.
    struct Ending {
        bool fileBegun = false;
        std::optional<std::string> partialPath;  // where the part was kept, when it could be
    };

    // The size the grid shows for the file, in kilobytes.
    void ExpectKilobytes(std::uint64_t kilobytes) { expectedKilobytes_ = kilobytes; }
    std::uint64_t ExpectedKilobytes() const { return expectedKilobytes_; }
    // A new download: nothing received, no reply kept.
    void Start();
    bool Running() const { return running_; }

    // Keeps a transfer reply for the next tick; one that cannot fit the
    // buffer whole is dropped. Either way the quiet ticks start again.
    void TakeReply(std::string_view package);
    Tick CountTick();
    void RestartQuietTicks() { quietTicks_ = 0; }
    // True when the XOR of the kept reply's first count bytes is the byte after them.
    bool CheckCommandSum(std::size_t count) const;
    // The kept reply's data, when its checksum holds.
    std::optional<std::string_view> CheckedReplyData() const;

    // The file the data goes to, for the target path.
    bool OpenTarget(const std::string& path);
    bool FileOpen() const { return target_.IsOpen(); }
    // True when all of data was written; only then does it count as received.
    bool Append(std::string_view data);
    std::uint64_t BytesReceived() const { return bytesReceived_; }
    int ProgressPercent() const;
    // Whether an end the receiver reports leaves the file whole.
    bool EndsWhole() const;
    // The whole file takes the target's name.
    bool CompleteTarget();
    // No download runs any more; a file begun and not completed is kept as a part.
    Ending End();

private:
    bool running_ = false;
    bool replyReady_ = false;
    std::array<char, StaticDownload::kReplyBufferSize> reply_{};
    std::size_t replyCount_ = 0;  // bytes of the last reply in reply_
    std::uint16_t replyLength_ = 0;
    unsigned quietTicks_ = 0;
    std::uint64_t bytesReceived_ = 0;
    std::uint64_t expectedKilobytes_ = 0;
    DownloadFile target_;
};
