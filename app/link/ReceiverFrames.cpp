/*
 * Builds and parses the receiver's "$$" frames and sizes radio frames by their length byte.
 * DataLength, FrameSize, HeldData and ChecksumOk all read one layout: the length word at offsets 4
 * and 5, and the XOR byte right after the data. ReplyCollector keeps its partial head match
 * between Feed calls, so a head split across two reads is still found.
 */
#include "app/link/ReceiverFrames.h"

#include <stdexcept>

namespace ReceiverFrames {

namespace {

// What follows a frame's data: the checksum byte and CR LF.
constexpr std::size_t kTrailerSize = 3;
// The radio frame's start byte and the length byte that counts the rest.
constexpr std::size_t kRadioHeadSize = 2;

char xorOf(std::string_view bytes)
{
    unsigned char sum = 0;
    for (char c : bytes)
        sum ^= static_cast<unsigned char>(c);
    return static_cast<char>(sum);
}

}  // namespace

AnsiString BuildFrame(std::string_view type, std::string_view data)
{
    // The length word holds two bytes, so 65535 is the most data a frame can carry.
    if (data.size() > 0xFFFF)
        throw std::length_error("frame data longer than its 16-bit length word counts");
    AnsiString frame = "$$";
    frame += type.substr(0, 2);
    frame += static_cast<char>(data.size() & 0xFF);
    frame += static_cast<char>((data.size() >> 8) & 0xFF);
    frame += data;
    // The XOR covers everything appended so far: "$$", the type letters, the length word and the
    // data.
    frame += xorOf(frame);
    frame += "\r\n";
    return frame;
}

std::size_t FrameSize(std::string_view frame)
{
    return kDataOffset + DataLength(frame) + kTrailerSize;
}

std::size_t RadioFrameSize(std::string_view bytes)
{
    if (bytes.size() < kRadioHeadSize || static_cast<unsigned char>(bytes[0]) != kRadioStart || bytes[1] == 0)
        return 0;
    return kRadioHeadSize + static_cast<unsigned char>(bytes[1]);
}

std::uint16_t DataLength(std::string_view frame)
{
    if (frame.size() < kDataOffset)
        return 0;
    // The length word is little-endian: a length of 300 arrives as byte 0x2C, then byte 0x01.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(frame[4])
                                      | static_cast<unsigned char>(frame[5]) << 8);
}

std::optional<std::string_view> HeldData(std::string_view frame)
{
    if (frame.size() < kDataOffset || frame.size() - kDataOffset < DataLength(frame))
        return std::nullopt;
    return frame.substr(kDataOffset, DataLength(frame));
}

bool ChecksumOk(std::string_view frame)
{
    const std::size_t checked = std::size_t{DataLength(frame)} + kDataOffset;
    // For a data length of 3, the checksum sits at offset 9, so at least 10 bytes must be held.
    if (frame.size() < kDataOffset || frame.size() <= checked)
        return false;
    return xorOf(frame.substr(0, checked)) == frame[checked];
}

bool PollDeadlinePassed(std::uint32_t startTick, std::uint32_t nowTick, std::uint32_t deadlineMs)
{
    // The unsigned difference stays right across a wrap: a start of 0xFFFFFFF0 and a now of 0x10
    // give 32.
    return static_cast<std::uint32_t>(nowTick - startTick) > deadlineMs;
}

ReplyCollector::ReplyCollector(std::string_view head, std::size_t capacity) : head_(head), capacity_(capacity) {}

// Once the head is whole, each byte is appended until the collected size, head included, reaches
// capacity. The next byte sets the overflow flag, and the rest of this call's bytes are dropped.
void ReplyCollector::Feed(std::string_view bytes)
{
    for (char byte : bytes) {
        if (HeadComplete()) {
            if (collected_.size() >= capacity_) {
                overflowed_ = true;
                return;
            }
            collected_ += byte;
        } else if (byte == head_[matched_]) {
            ++matched_;
            if (HeadComplete())
                collected_ = head_;
        } else {
            matched_ = 0;
        }
    }
}

std::size_t ReplyCollector::CountAfterHead() const
{
    return HeadComplete() ? collected_.size() - head_.size() : 0;
}

bool HasBytesAfterHead(const ReplyCollector& collector, std::size_t count)
{
    return collector.HeadComplete() && collector.CountAfterHead() >= count;
}

bool HasWholeFrameWithData(const ReplyCollector& collector)
{
    const AnsiString& frame = collector.Collected();
    return collector.HeadComplete() && DataLength(frame) != 0 && ChecksumOk(frame);
}

}  // namespace ReceiverFrames
