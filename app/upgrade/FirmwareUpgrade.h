#pragma once
// Upgrading the receiver's firmware: the checks of a firmware file's path,
// the start frame the receiver is woken with, the blocks the file is sent
// in (one layout per firmware family and a fast one) and what the
// receiver's answers say.
//
// Every frame starts with "$$V": "S" for the start frame and its answer,
// "X" for a block and its acknowledgement.
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace FirmwareUpgrade {

enum class Target : std::uint8_t { Host = 1, Module = 2 };

// XORed with a file's last four bytes, they tell the start frame's B byte.
inline constexpr std::string_view kTrailerKey{"R8tZ"};
inline constexpr std::size_t kTrailerSize = 4;

inline constexpr std::uint8_t kFamily088 = 88;
inline constexpr std::uint8_t kFamily098 = 98;
inline constexpr std::uint32_t kHostStartAddress = 0x40008000;
inline constexpr std::uint32_t kModuleStartAddress = 0;
std::uint32_t StartAddress(Target target);

// Where the firmware file's extension ".rfw" starts in a path; none
// without one (the search is case-sensitive).
std::optional<std::size_t> RfwPosition(std::string_view path);
// The three-digit number just before ".rfw", low 8 bits; 0 when those three
// characters are not decimal digits.
std::uint8_t FamilyCode(std::string_view path, std::size_t rfwPosition);
// The refusal message (UTF-8) for a path that names no firmware file or
// one for the other target ("GM" in the file's own name marks module
// firmware); none when it passes.
std::optional<const char*> PathRefusal(std::string_view path, Target target);

// B for the repeated start frames: the file's last four bytes XORed with the
// key give d[0..3]; when d[3] is d[0] ^ d[1] ^ d[2], B is d[2], else 0.
// A file shorter than four bytes has no trailer: 0.
std::uint8_t TrailerByte(std::string_view lastBytes);

// The start frame: "$$VS", 1, B, T (1 host, 0 module), the XOR of the seven
// bytes before it, CR LF.
AnsiString StartFrame(std::uint8_t trailerByte, Target target);
inline constexpr std::size_t kStartFrameSize = 10;

// The receiver's answer to the start frame; none for a package too short to
// carry one or one whose byte 4 is not 1.
struct StartAnswer {
    std::uint8_t family;
    bool fastMode;  // the receiver asks for 512-byte blocks at 115200 baud
};
std::optional<StartAnswer> DecodeStartAnswer(std::string_view package);

// The layouts of a block; the receiver's family chooses the first two, its
// answer to the start frame the fast one.
enum class BlockFormat {
    Family088,  // "$$VX", n (1 byte), address (4, big-endian), n data bytes: n + 9
    Family098,  // "$$VX", n (2), address (4), a 256-byte area, its XOR: 267
    Fast,       // "$$VX", n (2), block number (2), a 512-byte area, its XOR: 521
};
// None for a family that has no block layout.
std::optional<BlockFormat> FormatFor(std::uint8_t family, bool fastMode);
// File bytes read for one block.
std::size_t ReadSize(BlockFormat format);
// A block's length for the bytes read: a count that is not a multiple of 4
// (only a file's last block) grows by the count modulo 4, but never past
// what one block of the format carries.
std::size_t BlockLength(BlockFormat format, std::size_t bytesRead);
// The whole block for the file bytes read; added bytes and every unused
// byte of a data area are zero.
AnsiString BuildBlock(BlockFormat format, std::string_view data, std::uint32_t address, std::uint16_t number);

// The receiver's acknowledgement of a block; none for a package too short
// to carry one.
struct Acknowledgement {
    std::uint8_t marker;  // byte 4
    std::uint8_t status;  // 0 accepted, 1 transmission error, 2 write error, other
    std::uint32_t address;  // the start address of the block acknowledged
};
std::optional<Acknowledgement> DecodeAcknowledgement(std::string_view package);

}  // namespace FirmwareUpgrade
