/*
 * Builds the receiver frames that read and set the static logging parameters, checks the text of
 * the interval and mask boxes, and parses the two replies. Every request goes through
 * ReceiverFrames::BuildFrame with type "FJ" or "FK": a read carries no data, an FJ set carries two
 * bytes and an FK set carries four. Replies are accepted only through replyData, which requires
 * "$$", the type at bytes 2–3 and a declared data length that matches exactly. The box checks
 * share checkNumber, which returns a Refusal holding the message to show and the text to restore.
 */
#include "app/static/StaticParameters.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>
#include <array>

namespace StaticParameters {

namespace {

constexpr std::string_view kIntervalAndMask = "FJ";
constexpr std::string_view kPrefixAndSerial = "FK";
using ReceiverFrames::kDataOffset;
constexpr const char* kNotADigit = "不能输入非数字字符！";

// The first count bytes of text, padded with NUL bytes to count.
std::string fixedWidth(std::string_view text, std::size_t count)
{
    // substr clamps to the text's length, so "7" with count 3 becomes "7" followed by two NUL
    // bytes.
    std::string field(text.substr(0, count));
    field.resize(count, '\0');
    return field;
}

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two digits at most reach the check of the value, so it cannot overflow.
std::optional<Refusal> checkNumber(std::string_view text, int most, const char* tooLarge, const char* resetText)
{
    // An empty text passes, so the user can clear a box while typing without a refusal.
    if (text.empty())
        return std::nullopt;
    // Length is checked before the digit check, so "123" and also "abc" get the too-large message,
    // and "123" is never parsed.
    if (text.size() >= 3)
        return Refusal{tooLarge, resetText};
    if (!allDigits(text))
        return Refusal{kNotADigit, resetText};
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    // For the interval, "75" gives 75 > 60 and is refused, while "60" passes.
    if (value > most)
        return Refusal{tooLarge, resetText};
    return std::nullopt;
}

// The reply's data when the package starts with a whole reply of the type
// and the length.
std::optional<std::string_view> replyData(std::string_view package, std::string_view type, std::size_t length)
{
    // The size check comes before DataLength so that it always sees a full header; substr(2, 2) is
    // in range because "$$" guarantees at least two bytes.
    if (!package.starts_with("$$") || package.substr(2, 2) != type || package.size() < kDataOffset)
        return std::nullopt;
    // The declared length must equal the expected one exactly, so a reply to FJ with 0 or 2 data
    // bytes is read and any other length is rejected.
    if (ReceiverFrames::DataLength(package) != length || package.size() < kDataOffset + length)
        return std::nullopt;
    return package.substr(kDataOffset, length);
}

}  // namespace

AnsiString ReadIntervalAndMaskRequest()
{
    return ReceiverFrames::BuildFrame(kIntervalAndMask, "");
}

AnsiString ReadPrefixAndSerialRequest()
{
    return ReceiverFrames::BuildFrame(kPrefixAndSerial, "");
}

AnsiString SetIntervalAndMaskRequest(int interval, int mask)
{
    // Only the low byte goes out: an interval of 300 (0x12C) is sent as 0x2C, that is 44.
    const std::array<char, 2> data{static_cast<char>(interval & 0xFF), static_cast<char>(mask & 0xFF)};
    return ReceiverFrames::BuildFrame(kIntervalAndMask, {data.data(), data.size()});
}

AnsiString SetPrefixAndSerialRequest(std::string_view prefix, std::string_view serial)
{
    // One prefix byte plus three serial bytes make the four data bytes that
    // ReadPrefixAndSerialReply expects back.
    return ReceiverFrames::BuildFrame(kPrefixAndSerial, fixedWidth(prefix, 1) + fixedWidth(serial, 3));
}

std::optional<Refusal> CheckInterval(std::string_view text)
{
    return checkNumber(text, 60, "采集间隔不能大于60秒！", kDefaultInterval);
}

std::optional<Refusal> CheckElevationMask(std::string_view text)
{
    return checkNumber(text, 89, "截止角不能大于89度！", kDefaultMask);
}

bool IsOfferedInterval(std::string_view text)
{
    // The match is exact, so "05" or " 5" is not accepted.
    for (std::string_view offered : {"1", "5", "10", "15", "30"})
        if (text == offered)
            return true;
    return false;
}

std::string PaddedSerial(std::string_view serial)
{
    std::string padded(serial);
    // "7" becomes "007"; "12345" keeps only "123".
    if (padded.size() < 3)
        padded.insert(0, 3 - padded.size(), '0');
    return padded.substr(0, 3);
}

std::optional<IntervalAndMaskReply> ReadIntervalAndMaskReply(std::string_view package)
{
    // The zero-length acknowledgement is tried first; a package whose length fits neither case
    // falls through to nullopt.
    if (replyData(package, kIntervalAndMask, 0))
        return IntervalAndMaskReply{.acknowledgesSet = true, .values = std::nullopt};
    if (const auto data = replyData(package, kIntervalAndMask, 2))
        return IntervalAndMaskReply{.values = IntervalAndMask{static_cast<std::uint8_t>((*data)[0]),
                                                              static_cast<std::uint8_t>((*data)[1])}};
    return std::nullopt;
}

std::optional<PrefixAndSerial> ReadPrefixAndSerialReply(std::string_view package)
{
    const auto data = replyData(package, kPrefixAndSerial, 4);
    if (!data)
        return std::nullopt;
    // Byte 0 is the prefix and bytes 1–3 are the serial.
    return PrefixAndSerial{AnsiString(data->substr(0, 1)), AnsiString(data->substr(1, 3))};
}

}  // namespace StaticParameters
