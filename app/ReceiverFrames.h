#pragma once
// What the main window puts on the serial link to the receiver, and how it
// recognises a reply in the raw byte stream while it polls for one.
//
// A "$$" frame: "$$", two type letters, a 16-bit little-endian data length,
// the data, the XOR of every byte before it, CR LF (data length + 9 bytes).
#include "platform/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ReceiverFrames {

inline constexpr std::size_t kFrameOverhead = 9;

// A "$$" frame of the two-letter type with the given data.
AnsiString BuildFrame(std::string_view type, std::string_view data);

// The data length word of a frame (0 when fewer than 6 bytes are given).
std::uint16_t DataLength(std::string_view frame);

// True when frame holds at least data length + 7 bytes and the byte after the
// data equals the XOR of everything before it.
bool ChecksumOk(std::string_view frame);

// The 19-byte STX/ETX board frame around 13 data bytes.
AnsiString BuildBoardFrame(std::string_view data);

// The three board frames the tool sends.
extern const AnsiString kOutputOffFrame;
extern const AnsiString kCom1GgaFrame;
extern const AnsiString kCom2GgaFrame;

// Plain board commands, exactly as written: most carry their terminating NUL.
extern const AnsiString kUnlogallCom1OnOpen;    // 16 bytes, NUL included
extern const AnsiString kUnlogallCom1;          // 15 bytes, no NUL
extern const AnsiString kUnlogall;              // 11 bytes, NUL included
extern const AnsiString kLogGpggaCom1;          // 21 bytes, NUL included
extern const AnsiString kLogGpggaCom2;          // 26 bytes, NUL included
extern const AnsiString kSaveConfig;            // 13 bytes, NUL included

// Restores the receiver's own port to its default baud: six bare bytes.
extern const AnsiString kRestoreBaudCommand;

// Bytes a polled exchange reads per call, and how many it collects at most.
inline constexpr std::size_t kPollReadSize = 300;
inline constexpr std::size_t kCollectCapacity = 300;

// True once more than deadlineMs have passed since startTick. Ticks wrap at
// 2^32, so the difference is taken unsigned.
bool PollDeadlinePassed(std::uint32_t startTick, std::uint32_t nowTick, std::uint32_t deadlineMs);

// Finds a four-byte reply head in bytes that arrive over several reads and
// collects the reply from its head on. A byte that breaks a partial match
// restarts the search without being tried as a new first byte, so "$$$SH" is
// not taken for "$$SH".
class ReplyCollector {
public:
    explicit ReplyCollector(std::string_view head, std::size_t capacity = kCollectCapacity);

    void Feed(std::string_view bytes);

    bool HeadComplete() const { return matched_ == head_.size(); }
    // The reply from its first head byte on, so frame offsets index it.
    const AnsiString& Collected() const { return collected_; }
    std::size_t CountAfterHead() const;
    // More bytes arrived than the collect buffer holds; the reply cannot be
    // completed and the exchange ends as if it had timed out.
    bool Overflowed() const { return overflowed_; }

private:
    AnsiString head_;
    std::size_t capacity_;
    std::size_t matched_ = 0;
    AnsiString collected_;
    bool overflowed_ = false;
};

// Completion tests of the polled exchanges.
bool HasBytesAfterHead(const ReplyCollector& collector, std::size_t count);
bool HasWholeFrameWithData(const ReplyCollector& collector);

}  // namespace ReceiverFrames
