#pragma once
// The case mapping of one 8-bit code page (0: the system's ANSI code page),
// a byte at a time, for texts mapped in pieces. A lead byte and the byte
// after it (a double-byte character) stay as they are, and so does a single
// byte whose other case the code page lacks. Each byte's mapping is looked
// up once.
#include "platform/text/CodePageConverter.h"
#include "platform/text/CodePageInfo.h"

#include <array>
#include <cstdint>

namespace platform {

class ByteCaseMapping {
public:
    enum class Direction { Upper, Lower };

    ByteCaseMapping(std::uint32_t codePage, Direction direction);

    // Under the code page's own lead-byte ranges (none when it is unknown).
    bool isLeadByte(unsigned char byte) const { return hasInfo_ && platform::isLeadByte(info_, byte); }

    // The other case of a byte that stands alone (not a lead or trail byte).
    char map(char byte);

    // Maps a whole text in place.
    void mapText(char* text, int length);

private:
    char lookUp(unsigned char byte) const;

    const Direction direction_;
    const CodePageConverter converter_;
    bool hasInfo_ = false;
    CodePageInfo info_{};
    std::array<char, 256> mapped_{};
    std::array<bool, 256> known_{};
};

}  // namespace platform
