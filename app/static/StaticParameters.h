#pragma once
// The static logging parameters: logging interval and elevation mask ("FJ"),
// file-name prefix and serial ("FK"), the checks of the two visible boxes,
// and the two replies.
#include "platform/text/AnsiString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace StaticParameters {

AnsiString ReadIntervalAndMaskRequest();
AnsiString ReadPrefixAndSerialRequest();
// The low 8 bits of each value go out.
AnsiString SetIntervalAndMaskRequest(int interval, int mask);
// The first byte of prefix and the first three of serial; missing bytes go
// out as 0x00.
AnsiString SetPrefixAndSerialRequest(std::string_view prefix, std::string_view serial);

// A text refused by a box's check: the message shown, and the text the box
// is reset to.
struct Refusal {
    std::string message;
    std::string resetText;
};
// Typing admits 0-60 seconds and 0-89 degrees; an empty text passes.
std::optional<Refusal> CheckInterval(std::string_view text);
std::optional<Refusal> CheckElevationMask(std::string_view text);

// The intervals the receiver logs at, as texts compared exactly.
bool IsOfferedInterval(std::string_view text);
inline constexpr const char* kIntervalNotOffered = "请输入有效值：1、5、10、15、30";
inline constexpr const char* kDefaultInterval = "5";
inline constexpr const char* kDefaultMask = "12";
inline constexpr const char* kDefaultPrefix = "0";

// The serial as sent: empty becomes "000", a shorter text is padded with
// leading zeros to three, a longer one is cut to its first three.
std::string PaddedSerial(std::string_view serial);

// The FJ reply: interval and mask when it carries two bytes, an
// acknowledgement of a set when it carries none; other replies are ignored.
struct IntervalAndMask {
    std::uint8_t interval;
    std::uint8_t mask;
};
struct IntervalAndMaskReply {
    bool acknowledgesSet = false;
    std::optional<IntervalAndMask> values;
};
std::optional<IntervalAndMaskReply> ReadIntervalAndMaskReply(std::string_view package);

// The FK reply: the prefix byte and the three serial bytes.
struct PrefixAndSerial {
    AnsiString prefix;
    AnsiString serial;
};
std::optional<PrefixAndSerial> ReadPrefixAndSerialReply(std::string_view package);

}  // namespace StaticParameters
