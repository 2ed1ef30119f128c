#pragma once
// What the main window puts on the serial link to the receiver, and how it
// recognises a reply in the raw byte stream while it polls for one.
//
// A "$$" frame: "$$", two type letters, a 16-bit little-endian data length,
// the data, the XOR of every byte before it, CR LF (data length + 9 bytes).
//
// A radio frame, which the receiver passes between the tool and its internal
// radio: 0x96, a length byte that counts the bytes after it, those bytes
// (whose layout the radio page knows). Nothing ends it but its count.
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ReceiverFrames {

// Where a frame's data starts: after "$$", the type letters and the length word.
inline constexpr std::size_t kDataOffset = 6;

// A "$$" frame of the two-letter type with the given data. Data longer than
// the 16-bit length word can count throws std::length_error.
AnsiString BuildFrame(std::string_view type, std::string_view data);

// The whole size of a "$$" frame by its length word: data length + 9.
std::size_t FrameSize(std::string_view frame);

inline constexpr unsigned char kRadioStart = 0x96;

// The size of the radio frame that bytes begin with, by its length byte:
// that byte's count and the two head bytes. 0 when bytes begin with no radio
// head, or with one whose length byte is 0.
std::size_t RadioFrameSize(std::string_view bytes);

// The data length word of a frame (0 when fewer than 6 bytes are given).
std::uint16_t DataLength(std::string_view frame);

// The data of a reply frame, when the bytes held reach the head, the length
// word and every data byte it counts; none for a reply cut short.
std::optional<std::string_view> HeldData(std::string_view frame);

// True when frame holds at least data length + 7 bytes and the byte after the
// data equals the XOR of everything before it.
bool ChecksumOk(std::string_view frame);

// The three STX/ETX board frames the tool sends (19 bytes: STX, status 0,
// type 0x64, length 13, data, sum of status..data mod 256, ETX).
inline constexpr std::string_view kOutputOffFrame{
    "\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\xFF\x00\x00\x00\x7F\x03", 19};
inline constexpr std::string_view kCom1GgaFrame{
    "\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x00\x03\x00\x89\x03", 19};
inline constexpr std::string_view kCom2GgaFrame{
    "\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x01\x03\x00\x8A\x03", 19};

// Plain board commands, exactly as written: most carry their terminating NUL.
inline constexpr std::string_view kUnlogallCom1OnOpen{"unlogall com1\r\n\0", 16};
inline constexpr std::string_view kUnlogallCom1{"unlogall com1\r\n", 15};
inline constexpr std::string_view kUnlogall{"Unlogall\r\n\0", 11};
inline constexpr std::string_view kLogGpggaCom1{"log gpgga ontime 1\r\n\0", 21};
inline constexpr std::string_view kLogGpggaCom2{"log com2 gpgga ontime 1\r\n\0", 26};
inline constexpr std::string_view kSaveConfig{"saveconfig\r\n\0", 13};

// Restores the receiver's own port to its default baud: six bare bytes.
inline constexpr std::string_view kRestoreBaudCommand{"$$SRST", 6};

// Bytes a polled exchange reads per call, and how many it collects at most.
inline constexpr std::size_t kPollReadSize = 300;
inline constexpr std::size_t kCollectCapacity = 300;

// True once more than deadlineMs have passed since startTick. Ticks wrap at
// 2^32, so the difference is taken unsigned.
bool PollDeadlinePassed(std::uint32_t startTick, std::uint32_t nowTick, std::uint32_t deadlineMs);

// Finds a four-byte reply head in bytes that arrive over several reads, even
// split over two, and collects the reply from its head on. A byte that
// breaks a partial match restarts the search without being tried as a new
// first byte, so "$$$SH" is not taken for "$$SH".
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
