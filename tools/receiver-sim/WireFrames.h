#pragma once
// The simulated receiver's own builders of what it puts on the wire. They are
// written from the link's frame layouts, not shared with the tool, so the
// tool's parsing is checked against an independent reading of the layouts.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace receiver_sim {

// "$$", two type letters, the 16-bit little-endian data length, the data, the
// XOR of all bytes before it, CR LF.
std::string dollarFrame(std::string_view type, std::string_view data);

// The data length word of a "$$" frame, from bytes that reach past it (at
// least 6).
std::size_t dollarDataLength(std::string_view frame);

// The data of a whole "$$" frame.
std::string_view dollarData(std::string_view frame);

// A fixed-width text field up to its first NUL.
std::string fieldText(std::string_view field);

// Offset of a "$$" frame's checksum byte, or npos when bytes is shorter.
std::size_t checksumOffset(std::string_view frame);

// True when a "$$" frame's checksum byte is the XOR of the bytes before it.
bool dollarFrameChecksumOk(std::string_view frame);

// One NMEA GGA sentence for the given UTC time, with its "*hh" checksum and
// CR LF. Its station field carries number (modulo 10,000), so a test can tell
// each line the receiver sent from the others.
std::string ggaSentence(std::time_t utc, unsigned number = 0);

}  // namespace receiver_sim
