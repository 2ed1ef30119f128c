/*
 * Builds and reads the radio's binary frames: a start byte, a length, an address, a command
 * letter, two zero bytes, the data and an XOR checksum. Requests for the channel table, the air
 * baud rate and pass-through are built on Frame, and replies are read by fixed offsets through
 * ByteAt.
 */
#include "app/radio/RadioFrames.h"

#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"

#include <stdexcept>

namespace RadioFrames {

namespace {

// Frame offsets.
constexpr std::size_t kLetterOffset = 3;
using ReceiverFrames::kDataOffset;
constexpr std::size_t kAirRateOffset = 10;
// Bytes the length counts besides the data: 0x80, letter, 00 00, checksum.
constexpr std::size_t kLengthBesidesData = 5;
// Keeps the length byte within 0xFF: at most 250 data bytes.
constexpr std::size_t kMostData = 0xFF - kLengthBesidesData;

// Fixed bytes in front of the rate of the air baud write.
constexpr std::string_view kAirBaudPrefix{"\x37\xEE\xED\x17", 4};

constexpr std::uint8_t kPassThroughBoard = 51;
constexpr std::uint8_t kPassThroughMainBoard = 1;
constexpr std::uint8_t kPassThroughModule = 10;

// Data offset of slot i of each half.
constexpr std::size_t transmitSlotOffset(std::size_t slot) { return 2 * slot; }
// The receive codes follow all kSlots transmit codes, two bytes each.
constexpr std::size_t receiveSlotOffset(std::size_t slot) { return 2 * kSlots + 2 * slot; }

void putSlot(AnsiString& data, std::size_t offset, std::uint16_t code)
{
    // High byte first: code 18369 (0x47C1) is stored as 0x47 then 0xC1.
    data[offset] = static_cast<char>(code >> 8);
    data[offset + 1] = static_cast<char>(code & 0xFF);
}

std::uint16_t slotAt(std::string_view reply, std::size_t dataOffset)
{
    using IdentificationReplies::ByteAt;
    return static_cast<std::uint16_t>(ByteAt(reply, kDataOffset + dataOffset) << 8
                                      | ByteAt(reply, kDataOffset + dataOffset + 1));
}

}  // namespace

AnsiString Frame(char letter, std::string_view data)
{
    if (data.size() > kMostData)
        throw std::length_error("radio frame data longer than its length byte counts");
    AnsiString frame;
    frame += static_cast<char>(ReceiverFrames::kRadioStart);
    // The length covers the address through the checksum, so an empty request has a length of 5
    // and is 8 bytes long.
    frame += static_cast<char>(data.size() + kLengthBesidesData);
    frame += static_cast<char>(kAddress);
    frame += letter;
    frame += std::string_view("\0\0", 2);
    frame += data;
    unsigned char sum = 0;
    // The checksum XORs every byte before it, the start and length bytes included.
    for (char byte : frame)
        sum ^= static_cast<unsigned char>(byte);
    frame += static_cast<char>(sum);
    return frame;
}

AnsiString ReadTableRequest()
{
    return Frame('c', "");
}

AnsiString QueryAirBaudRequest()
{
    return Frame('r', "");
}

AnsiString WriteAirBaudRequest(int rateIndex)
{
    AnsiString data(kAirBaudPrefix);
    // Index 0 selects 9600; any other index selects 19200.
    data += static_cast<char>(rateIndex == 0 ? kAirRate9600 : kAirRate19200);
    return Frame('p', data);
}

AnsiString WriteTableRequest(const ChannelCodes& codes)
{
    // Data is 4 × kSlots bytes, and unused slots stay zero.
    AnsiString data(4 * kSlots, '\0');
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        putSlot(data, transmitSlotOffset(slot), codes.transmit[slot]);
        putSlot(data, receiveSlotOffset(slot), codes.receive[slot]);
    }
    return Frame('a', data);
}

std::uint8_t PassThroughCode(std::uint8_t boardType)
{
    // Only board type 51 gets code 1; every other board type, including an unknown one, gets 10.
    return boardType == kPassThroughBoard ? kPassThroughMainBoard : kPassThroughModule;
}

AnsiString PassThroughRequest(std::uint8_t boardType)
{
    return ReceiverFrames::BuildFrame("GQ", AnsiString(1, static_cast<char>(PassThroughCode(boardType))));
}

char ReplyLetter(std::string_view reply)
{
    return static_cast<char>(IdentificationReplies::ByteAt(reply, kLetterOffset));
}

std::optional<ChannelCodes> ReadTableReply(std::string_view reply)
{
    // Covers the last receive slot's second byte, which is at kDataOffset + 2 × kSlots + 2 ×
    // kChannels − 1, so slotAt never reads past the reply.
    if (reply.size() < kDataOffset + receiveSlotOffset(kChannels))
        return std::nullopt;
    ChannelCodes codes;
    for (std::size_t slot = 0; slot < kChannels; ++slot) {
        codes.transmit[slot] = slotAt(reply, transmitSlotOffset(slot));
        codes.receive[slot] = slotAt(reply, receiveSlotOffset(slot));
    }
    return codes;
}

std::optional<bool> AirBaudIs9600(std::string_view reply)
{
    const std::optional<std::uint8_t> rate = IdentificationReplies::PresentByteAt(reply, kAirRateOffset);
    if (!rate)
        return std::nullopt;
    // Any rate byte other than the 9600 code counts as not 9600.
    return *rate == kAirRate9600;
}

}  // namespace RadioFrames
