/*
 * Finds the bidirectional type of each byte. It opens a converter for the locale's ANSI code page
 * and steps through the text one character at a time, using that code page's lead-byte ranges.
 * Each character is decoded and ICU's direction is mapped onto a BidiType.
 */
#include "platform/text/BidiTypes.h"

#include "platform/text/CodePageConverter.h"
#include "platform/text/CodePageInfo.h"
#include "platform/text/Locale.h"
#include "platform/text/SingleCharacter.h"

#include <unicode/uchar.h>

namespace platform {
namespace {

std::uint16_t bidiTypeOf(std::int32_t codePoint)
{
    // ICU classes with no BidiType of their own, such as embedding controls and non-spacing marks,
    // fall to BidiNotApplicable.
    switch (u_charDirection(codePoint)) {
    case U_LEFT_TO_RIGHT: return BidiLeftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return BidiRightToLeft;
    case U_EUROPEAN_NUMBER: return BidiEuropeanNumber;
    case U_EUROPEAN_NUMBER_SEPARATOR: return BidiEuropeanSeparator;
    case U_EUROPEAN_NUMBER_TERMINATOR: return BidiEuropeanTerminator;
    case U_ARABIC_NUMBER: return BidiArabicNumber;
    case U_COMMON_NUMBER_SEPARATOR: return BidiCommonSeparator;
    case U_BLOCK_SEPARATOR: return BidiBlockSeparator;
    case U_SEGMENT_SEPARATOR: return BidiSegmentSeparator;
    case U_WHITE_SPACE_NEUTRAL: return BidiWhiteSpace;
    case U_OTHER_NEUTRAL: return BidiOtherNeutral;
    default: return BidiNotApplicable;
    }
}

}  // namespace

bool bidiTypes(std::uint32_t lcid, const char* text, int length, std::uint16_t* types)
{
    if (!text || !types || length < 0)
        return false;
    const CodePageConverter converter(localeAnsiCodePage(lcid));
    if (!converter.valid())
        return false;
    const CodePageInfo info = codePageInfoOf(converter);
    for (int i = 0; i < length;) {
        // A lead byte in the last position has no trail byte to pair with, so it is decoded alone.
        const bool pair = isLeadByte(info, static_cast<unsigned char>(text[i])) && i + 1 < length;
        const int width = pair ? 2 : 1;
        const std::optional<std::int32_t> codePoint =
            decodeCharacter(converter.get(), text + i, width);
        const std::uint16_t type =
            codePoint ? bidiTypeOf(*codePoint) : std::uint16_t(BidiNotApplicable);
        // Both bytes of a pair get the same type, so types keeps one entry per byte of text.
        for (int k = 0; k < width; ++k)
            types[i + k] = type;
        i += width;
    }
    return true;
}

}  // namespace platform
