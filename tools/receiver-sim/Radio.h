#pragma once
// The receiver's internal UHF radio as the simulated receiver keeps it: a
// table of 20 channel slots per direction and an air baud rate, reached by
// 0x96 frames once the receiver is in data-link pass-through.
//
// A radio frame: 0x96, a length byte (the bytes after it, checksum
// included), 0x80, a command letter, 00 00, the data, the XOR of every byte
// before it. Requests and their replies: 'c' → 'd' (the table), 'a' → 'b'
// (table written), 'r' → 's' (the air baud), 'p' → 'q' (air baud written).
#include "tools/receiver-sim/Request.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace receiver_sim {

inline constexpr std::size_t kRadioSlots = 20;
inline constexpr char kRadioFrameStart = static_cast<char>(0x96);

// Channel codes (frequency in kHz / 25; 0 for none), slot by slot.
struct RadioTable {
    std::array<std::uint16_t, kRadioSlots> transmit{};
    std::array<std::uint16_t, kRadioSlots> receive{};
    bool operator==(const RadioTable&) const = default;
};

// Channels 0-15 at 459.225 MHz + 100 kHz per channel both ways; slots
// 16-19 empty.
RadioTable defaultRadioTable();

// Rate bytes of the air baud.
inline constexpr std::uint8_t kRadioRate9600 = 0x55;
inline constexpr std::uint8_t kRadioRate19200 = 0x40;

std::string radioFrame(char letter, std::string_view data);
// The 'd' reply carrying all 20 slots of both halves (87 bytes).
std::string radioTableReply(const RadioTable& table);
// The key under which radio requests with this letter are handled.
std::string radioKey(char letter);
// Offset of a radio frame's checksum byte, or npos when bytes is shorter.
std::size_t radioChecksumOffset(std::string_view frame);

// Thread-safe: the simulator's thread answers, the test reads and sets.
class Radio {
public:
    // The reply to a radio request, or nothing for a request whose length
    // byte, fixed bytes, checksum or data are not those of its letter; such
    // requests are counted.
    std::string answer(const Request& request);
    // "$$GQ" with code 1 (main board) or 10 (module) puts the receiver into
    // pass-through; no reply. Other codes are not the radio's.
    std::string passThrough(const Request& request);

    void setTable(const RadioTable& table);
    RadioTable table() const;
    void setAirRate(std::uint8_t rate);
    std::uint8_t airRate() const;
    std::optional<std::uint8_t> passThroughCode() const;
    std::size_t refusedRequests() const;

private:
    std::string answerLocked(char letter, std::string_view data);

    mutable std::mutex mutex_;
    RadioTable table_ = defaultRadioTable();
    std::uint8_t airRate_ = kRadioRate19200;
    std::optional<std::uint8_t> passThroughCode_;
    std::size_t refused_ = 0;
};

}  // namespace receiver_sim
