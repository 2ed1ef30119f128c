#pragma once
// How one package from the serial component is taken apart into the replies
// it holds. The component cuts packages by a silent interval, so answers that
// arrive within a few milliseconds of each other come as one package.
#include <string_view>
#include <vector>

namespace ReplySplitting {

// The package in pieces that view its bytes: each whole reply from offset 0
// on, one after the other, then the rest from the first byte where no whole
// reply begins, left out when empty. A package that does not begin with a
// whole reply is one piece; an empty package has none. Never reads past the
// package.
//
// A whole reply is a "$$" frame held entirely (data length + 9 bytes, ending
// in CR LF; the checksum is left to the reply's handler), a line of NMEA text
// held entirely (from "$G" to CR LF, with no other "$"), or a radio frame
// held entirely (0x96, a length byte other than 0, that many bytes) that ends
// the package or has another reply right behind it: a whole frame or line, or
// a "$$" head. Nothing confirms a radio frame's length byte, and the radio's
// replies are read as far as their package goes, so one followed by other
// bytes stays with them.
std::vector<std::string_view> SplitReplies(std::string_view package);

// Whether a piece that SplitReplies cut is a whole reply, not the rest of
// its package from the first byte where none begins.
bool IsWholeReply(std::string_view piece);
// Whether a piece is one whole NMEA line.
bool IsNmeaLine(std::string_view piece);

}  // namespace ReplySplitting
