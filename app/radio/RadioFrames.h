#pragma once
// The frames of the receiver's internal UHF radio, and the "$$" command that
// puts the receiver into data-link pass-through so they reach the radio.
//
// A radio frame (its start and length byte are the link's, ReceiverFrames):
// 0x96, a length byte (the bytes after it, checksum included), 0x80, a
// command letter, 00 00, the data, the XOR of every byte before it.
// Requests: 'c' read the channel table, 'a' write it, 'r' query the air baud
// rate, 'p' write it; the radio answers 'd', 'b', 's', 'q'.
#include "platform/text/AnsiString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RadioFrames {

inline constexpr unsigned char kAddress = 0x80;

// The radio keeps 20 channel slots per direction; the window uses 16.
inline constexpr std::size_t kSlots = 20;
inline constexpr std::size_t kChannels = 16;

// Channel codes (frequency in kHz / 25; 0 for none), slot by slot.
struct ChannelCodes {
    std::array<std::uint16_t, kSlots> transmit{};
    std::array<std::uint16_t, kSlots> receive{};
};

// Rate bytes of the air baud write.
inline constexpr std::uint8_t kAirRate9600 = 0x55;
inline constexpr std::uint8_t kAirRate19200 = 0x40;

// A radio frame with the command letter and data. Data the length byte
// cannot count throws std::length_error.
AnsiString Frame(char letter, std::string_view data);

AnsiString ReadTableRequest();
AnsiString QueryAirBaudRequest();
// 9600 for item 0 of the rate list; 19200 for item 1 and for no selection.
AnsiString WriteAirBaudRequest(int rateIndex);
// All 20 slots of both halves, 87 bytes.
AnsiString WriteTableRequest(const ChannelCodes& codes);

// The pass-through command: code 1 for board type 51, 10 for any other.
std::uint8_t PassThroughCode(std::uint8_t boardType);
AnsiString PassThroughRequest(std::uint8_t boardType);

// The letter of a radio reply (byte 3).
char ReplyLetter(std::string_view reply);

// Slots 0-15 of both halves of a 'd' reply; the others stay 0. Nothing when
// the reply ends before the last of those slots.
std::optional<ChannelCodes> ReadTableReply(std::string_view reply);

// Whether an 's' reply reports 9600 (0x55 at byte 10; anything else is
// 19200). Nothing when the reply ends before that byte.
std::optional<bool> AirBaudIs9600(std::string_view reply);

}  // namespace RadioFrames
