/*
 * Builds, checks and answers the radio's 0x96 frames. requestData checks a request's fixed bytes,
 * length byte, total size and XOR checksum against the data size its letter needs. Radio::answer
 * then either counts a refusal or passes the letter and data to answerLocked, which reads or
 * writes the table or the air rate under the same lock. Channel codes travel as big-endian 16-bit
 * words, transmit slots first and then receive slots, in both the 'a' request and the 'd' reply.
 * radioKey gives the simulator the handler key for each letter.
 */
#include "tools/receiver-sim/Radio.h"

namespace receiver_sim {

namespace {

constexpr unsigned char kAddress = 0x80;
constexpr std::size_t kDataOffset = 6;
// Bytes the length counts besides the data: 0x80, letter, 00 00, checksum.
constexpr std::size_t kLengthBesidesData = 5;
// 80 bytes: each of the 20 slots takes two bytes in each direction.
constexpr std::size_t kTableDataSize = 4 * kRadioSlots;
// The 'p' request's data must start with these four bytes, and the 's' reply repeats them before
// the rate byte.
constexpr std::string_view kAirBaudPrefix{"\x37\xEE\xED\x17", 4};

// 459.225 MHz in 25 kHz steps, and 100 kHz.
constexpr std::uint16_t kDefaultFirstCode = 18369;
// Four 25 kHz codes make the 100 kHz spacing, so channel 1 is 18373 and channel 15 is 18369 + 60 =
// 18429.
constexpr std::uint16_t kChannelSpacingCodes = 4;
constexpr std::size_t kDefaultChannels = 16;

constexpr std::uint8_t kPassThroughMainBoard = 1;
constexpr std::uint8_t kPassThroughModule = 10;

// XOR of all the bytes; an empty view gives 0.
unsigned char xorOf(std::string_view bytes)
{
    unsigned char sum = 0;
    for (char c : bytes)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

unsigned char byteAt(std::string_view bytes, std::size_t offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

// The data size each request letter carries; nothing for letters the radio
// does not take.
std::optional<std::size_t> requestDataSize(char letter)
{
    switch (letter) {
    case 'c':
    case 'r':
        return 0;
    // The four prefix bytes and one rate byte, 5 in all.
    case 'p':
        return kAirBaudPrefix.size() + 1;
    case 'a':
        return kTableDataSize;
    default:
        return std::nullopt;
    }
}

// The data of a well-formed request, or nothing.
std::optional<std::string_view> requestData(std::string_view frame)
{
    // This size check comes first so that bytes 0-5 and the checksum exist before any of them is
    // read.
    if (frame.size() < kDataOffset + 1 || byteAt(frame, 0) != 0x96 || byteAt(frame, 2) != kAddress
        || frame[4] != 0 || frame[5] != 0)
        return std::nullopt;
    const std::optional<std::size_t> dataSize = requestDataSize(frame[3]);
    // The length byte and the real size must both match the letter. For 'c' the length byte must
    // be 5 and the frame 7 bytes; for 'a' they must be 85 and 87.
    if (!dataSize || byteAt(frame, 1) != *dataSize + kLengthBesidesData || frame.size() != *dataSize + kDataOffset + 1)
        return std::nullopt;
    // The checksum is the last byte and covers every byte before it, the start byte included.
    if (xorOf(frame.substr(0, frame.size() - 1)) != byteAt(frame, frame.size() - 1))
        return std::nullopt;
    // The view points into the request's bytes, so it is valid only while the request lives.
    return frame.substr(kDataOffset, *dataSize);
}

// Big-endian: 18369 (0x47C1) is written as 0x47 and then 0xC1.
void putCode(std::string& data, std::size_t offset, std::uint16_t code)
{
    data[offset] = static_cast<char>(code >> 8);
    data[offset + 1] = static_cast<char>(code & 0xFF);
}

std::uint16_t codeAt(std::string_view data, std::size_t offset)
{
    return static_cast<std::uint16_t>(byteAt(data, offset) << 8 | byteAt(data, offset + 1));
}

}  // namespace

RadioTable defaultRadioTable()
{
    RadioTable table;
    // Only the first 16 slots get codes; slots 16-19 keep the zero the array starts with, which
    // means no channel.
    for (std::size_t channel = 0; channel < kDefaultChannels; ++channel) {
        const auto code = static_cast<std::uint16_t>(kDefaultFirstCode + kChannelSpacingCodes * channel);
        table.transmit[channel] = code;
        table.receive[channel] = code;
    }
    return table;
}

std::string radioFrame(char letter, std::string_view data)
{
    std::string frame;
    frame += kRadioFrameStart;
    // Data size plus 5; for example, 80 bytes of table data give 85.
    frame += static_cast<char>(data.size() + kLengthBesidesData);
    frame += static_cast<char>(kAddress);
    frame += letter;
    frame.append(2, '\0');
    frame.append(data);
    // The XOR covers the frame built so far and is appended last, which is what requestData
    // checks.
    frame += static_cast<char>(xorOf(frame));
    return frame;
}

std::string radioTableReply(const RadioTable& table)
{
    std::string data(kTableDataSize, '\0');
    for (std::size_t slot = 0; slot < kRadioSlots; ++slot) {
        // Slot s's transmit code sits at data offset 2s and its receive code at 40 + 2s; slot 3,
        // for example, is at 6 and 46.
        putCode(data, 2 * slot, table.transmit[slot]);
        putCode(data, 2 * kRadioSlots + 2 * slot, table.receive[slot]);
    }
    return radioFrame('d', data);
}

std::string radioKey(char letter)
{
    return std::string(1, kRadioFrameStart) + letter;
}

// The length byte counts the bytes after it, so the checksum sits at length + 1: with length 5 it
// is byte 6. The result is npos until that byte has arrived.
std::size_t radioChecksumOffset(std::string_view frame)
{
    if (frame.size() < 2)
        return std::string_view::npos;
    const std::size_t at = std::size_t{byteAt(frame, 1)} + 1;
    return at < frame.size() ? at : std::string_view::npos;
}

std::string Radio::answer(const Request& request)
{
    // The lock is held through answerLocked, so a test's setTable or setAirRate never lands in the
    // middle of an answer.
    std::lock_guard lock(mutex_);
    const std::optional<std::string_view> data = requestData(request.bytes);
    if (!data) {
        ++refused_;
        return {};
    }
    // requestData has already matched the letter to one of the four taken, so answerLocked sees
    // only those.
    return answerLocked(request.bytes[3], *data);
}

std::string Radio::answerLocked(char letter, std::string_view data)
{
    switch (letter) {
    case 'c':
        return radioTableReply(table_);
    case 'a':
        // The data is exactly 80 bytes here, laid out as in radioTableReply. Every slot is
        // overwritten, the empty ones included.
        for (std::size_t slot = 0; slot < kRadioSlots; ++slot) {
            table_.transmit[slot] = codeAt(data, 2 * slot);
            table_.receive[slot] = codeAt(data, 2 * kRadioSlots + 2 * slot);
        }
        return radioFrame('b', "");
    case 'r':
        return radioFrame('s', std::string(kAirBaudPrefix) + static_cast<char>(airRate_));
    default: {  // 'p'
        // requestData guarantees five data bytes, so the rate byte exists. A wrong prefix, or a
        // rate other than the two known bytes, is refused and counted, and the rate stays as it
        // was.
        const std::uint8_t rate = byteAt(data, kAirBaudPrefix.size());
        if (!data.starts_with(kAirBaudPrefix) || (rate != kRadioRate9600 && rate != kRadioRate19200)) {
            ++refused_;
            return {};
        }
        airRate_ = rate;
        return radioFrame('q', "");
    }
    }
}

std::string Radio::passThrough(const Request& request)
{
    // "$$GQ", length 1, the code, checksum, CR LF.
    if (request.bytes.size() != 10)
        return {};
    // Byte 6 is the single data byte after the four-byte head and the length word. Any other code
    // leaves the last code as it was.
    const std::uint8_t code = byteAt(request.bytes, 6);
    if (code == kPassThroughMainBoard || code == kPassThroughModule) {
        std::lock_guard lock(mutex_);
        passThroughCode_ = code;
    }
    // There is never a reply here; the simulator also passes the request to the signal-test
    // handler, whose reply is the one sent.
    return {};
}

void Radio::setTable(const RadioTable& table)
{
    std::lock_guard lock(mutex_);
    table_ = table;
}

RadioTable Radio::table() const
{
    std::lock_guard lock(mutex_);
    return table_;
}

void Radio::setAirRate(std::uint8_t rate)
{
    std::lock_guard lock(mutex_);
    airRate_ = rate;
}

std::uint8_t Radio::airRate() const
{
    std::lock_guard lock(mutex_);
    return airRate_;
}

std::optional<std::uint8_t> Radio::passThroughCode() const
{
    std::lock_guard lock(mutex_);
    return passThroughCode_;
}

std::size_t Radio::refusedRequests() const
{
    std::lock_guard lock(mutex_);
    return refused_;
}

}  // namespace receiver_sim
