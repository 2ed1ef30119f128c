#pragma once
// The bidirectional character types of an 8-bit text read in a locale's
// default ANSI code page, one per byte.
#include <cstdint>

namespace platform {

enum BidiType : std::uint16_t {
    BidiNotApplicable = 0,
    BidiLeftToRight = 1,
    BidiRightToLeft = 2,
    BidiEuropeanNumber = 3,
    BidiEuropeanSeparator = 4,
    BidiEuropeanTerminator = 5,
    BidiArabicNumber = 6,
    BidiCommonSeparator = 7,
    BidiBlockSeparator = 8,
    BidiSegmentSeparator = 9,
    BidiWhiteSpace = 10,
    BidiOtherNeutral = 11,
};

// Writes length types to types (both bytes of a double-byte character get
// its type; a byte that is no character gets BidiNotApplicable). False when
// text or types is null, length is negative or the locale has no known code
// page.
bool bidiTypes(std::uint32_t lcid, const char* text, int length, std::uint16_t* types);

}  // namespace platform
