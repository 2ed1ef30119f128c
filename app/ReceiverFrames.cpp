/*
 * Builds the byte sequences sent to the receiver and checks the replies gathered while polling.
 * BuildFrame assembles "$$" frames, and DataLength and ChecksumOk read them back. Board frames use
 * their own STX/ETX layout with an additive checksum. ReplyCollector is fed raw reads until its
 * head matches, then keeps bytes up to its capacity. The two completion tests look at what the
 * collector has gathered so far.
 */
#include "app/ReceiverFrames.h"

namespace ReceiverFrames {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kBoardStatus = 0x00;
constexpr char kBoardPacketType = 0x64;
constexpr std::size_t kBoardDataLength = 13;

// XOR of every byte, 0 for an empty view; for "$$" frames it covers the "$$", type, length word
// and data.
char xorOf(std::string_view bytes)
{
    unsigned char sum = 0;
    for (char c : bytes)
        sum ^= static_cast<unsigned char>(c);
    return static_cast<char>(sum);
}

// Copies the text and appends one 0x00, so "saveconfig\r\n" (12 characters) becomes 13 bytes; a
// view of a literal ends before its terminator, so the NUL must be added here.
AnsiString withNul(std::string_view text)
{
    AnsiString bytes(text);
    bytes += '\0';
    return bytes;
}

}  // namespace

AnsiString BuildFrame(std::string_view type, std::string_view data)
{
    AnsiString frame = "$$";
    // Only the first two characters of type are kept; a shorter type makes a shorter frame whose
    // length word is no longer at offsets 4 and 5.
    frame += type.substr(0, 2);
    // Low byte first: 300 data bytes give 0x2C then 0x01; sizes above 65535 lose their high bits.
    frame += static_cast<char>(data.size() & 0xFF);
    frame += static_cast<char>((data.size() >> 8) & 0xFF);
    frame += data;
    // Taken over everything appended so far, before CR LF, so the checksum lands at offset data
    // length + 6.
    frame += xorOf(frame);
    frame += "\r\n";
    return frame;
}

std::uint16_t DataLength(std::string_view frame)
{
    // Below 6 bytes the length word has not arrived; a 0 result also makes HasWholeFrameWithData
    // reject the frame.
    if (frame.size() < 6)
        return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(frame[4])
                                      | static_cast<unsigned char>(frame[5]) << 8);
}

bool ChecksumOk(std::string_view frame)
{
    // checked counts the bytes the XOR covers: with data length 3, bytes 0 to 8 are XORed and
    // compared with byte 9.
    const std::size_t checked = std::size_t{DataLength(frame)} + 6;
    // The size must exceed checked so that frame[checked] exists; a frame still missing its
    // checksum byte fails here.
    if (frame.size() < 6 || frame.size() <= checked)
        return false;
    return xorOf(frame.substr(0, checked)) == frame[checked];
}

AnsiString BuildBoardFrame(std::string_view data)
{
    // Header bytes: STX, status, packet type, then the fixed data length 13.
    AnsiString frame{kStx, kBoardStatus, kBoardPacketType, static_cast<char>(kBoardDataLength)};
    frame += data.substr(0, kBoardDataLength);
    // Longer data was cut to 13 above and shorter data is padded here with 0x00, so header and
    // data are always 17 bytes and the finished frame is 19.
    frame.resize(4 + kBoardDataLength, '\0');
    unsigned char sum = 0;
    // An 8-bit sum that starts at index 1, leaving out STX, and wraps modulo 256.
    for (std::size_t i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    frame += static_cast<char>(sum);
    frame += kEtx;
    return frame;
}

const AnsiString kOutputOffFrame =
    BuildBoardFrame(std::string_view("\x00\x00\x00\x03\x00\x01\x00\x07\x04\xFF\x00\x00\x00", 13));
const AnsiString kCom1GgaFrame =
    BuildBoardFrame(std::string_view("\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x00\x03\x00", 13));
const AnsiString kCom2GgaFrame =
    BuildBoardFrame(std::string_view("\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x01\x03\x00", 13));

const AnsiString kUnlogallCom1OnOpen = withNul("unlogall com1\r\n");
const AnsiString kUnlogallCom1 = "unlogall com1\r\n";
const AnsiString kUnlogall = withNul("Unlogall\r\n");
const AnsiString kLogGpggaCom1 = withNul("log gpgga ontime 1\r\n");
const AnsiString kLogGpggaCom2 = withNul("log com2 gpgga ontime 1\r\n");
const AnsiString kSaveConfig = withNul("saveconfig\r\n");

const AnsiString kRestoreBaudCommand = "$$SRST";

bool PollDeadlinePassed(std::uint32_t startTick, std::uint32_t nowTick, std::uint32_t deadlineMs)
{
    // The unsigned difference stays right across a wrap: start 0xFFFFFF00 and now 0x100 give
    // 0x200, which is 512 ms.
    return static_cast<std::uint32_t>(nowTick - startTick) > deadlineMs;
}

ReplyCollector::ReplyCollector(std::string_view head, std::size_t capacity)
    : head_(head), capacity_(capacity)
{
}

void ReplyCollector::Feed(std::string_view bytes)
{
    for (char byte : bytes) {
        // Once the head is matched every byte is kept; the first byte that would go past capacity
        // sets overflowed_, and the rest of this read is dropped.
        if (HeadComplete()) {
            if (collected_.size() == capacity_) {
                overflowed_ = true;
                return;
            }
            collected_ += byte;
        } else if (byte == head_[matched_]) {
            ++matched_;
            if (HeadComplete())
                collected_ = head_;
        } else {
            // With head "$$SH", the bytes "$$$" leave matched_ at 0 after the third "$", and only
            // the next "$" starts a new match.
            matched_ = 0;
        }
    }
}

std::size_t ReplyCollector::CountAfterHead() const
{
    // Bytes behind the head: 10 collected with a 4-byte head gives 6; 0 while the head is still
    // incomplete.
    return HeadComplete() ? collected_.size() - head_.size() : 0;
}

bool HasBytesAfterHead(const ReplyCollector& collector, std::size_t count)
{
    return collector.HeadComplete() && collector.CountAfterHead() >= count;
}

bool HasWholeFrameWithData(const ReplyCollector& collector)
{
    const AnsiString& frame = collector.Collected();
    // Needs a non-zero length word and a matching checksum, so a frame that is still arriving
    // keeps failing until its checksum byte is in.
    return collector.HeadComplete() && DataLength(frame) != 0 && ChecksumOk(frame);
}

}  // namespace ReceiverFrames
