/*
 * Builds a code page's CodePageInfo from an ICU converter: the largest character size, '?' as the
 * default character and, for multi-byte code pages, the lead-byte ranges. The ranges come from
 * ICU's table of bytes that start a multi-byte character, and isLeadByte reads them back.
 */
#include "platform/text/CodePageInfo.h"

#include "platform/text/CodePageConverter.h"
#include "platform/text/Locale.h"

#include <unicode/ucnv.h>

namespace platform {
namespace {

constexpr int maxLeadByteRanges = 6;

void fillLeadByteRanges(UConverter* converter, CodePageInfo& info)
{
    UBool starters[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(converter, starters, &status);
    if (U_FAILURE(status))
        return;
    int ranges = 0;
    for (int byte = 0; byte < 256 && ranges < maxLeadByteRanges; ++byte) {
        if (!starters[byte])
            continue;
        // A run of consecutive starting bytes becomes one pair; for example, 0x81 through 0xFE
        // gives (0x81, 0xFE). Setting byte = high moves the scan past the run. Runs after the
        // sixth are dropped.
        int high = byte;
        while (high + 1 < 256 && starters[high + 1])
            ++high;
        info.LeadByte[2 * ranges] = std::uint8_t(byte);
        info.LeadByte[2 * ranges + 1] = std::uint8_t(high);
        ++ranges;
        byte = high;
    }
}

}  // namespace

std::uint32_t resolveCodePage(std::uint32_t codePage)
{
    return codePage ? codePage : systemAnsiCodePage();
}

bool getCodePageInfo(std::uint32_t codePage, CodePageInfo& info)
{
    const CodePageConverter converter(resolveCodePage(codePage));
    if (!converter.valid())
        return false;
    info = codePageInfoOf(converter);
    return true;
}

CodePageInfo codePageInfoOf(const CodePageConverter& converter)
{
    // The record is zeroed first, so unused LeadByte entries and DefaultChar[1] are 0, and a
    // single-byte code page has no lead bytes.
    CodePageInfo info{};
    info.MaxCharSize = std::uint32_t(ucnv_getMaxCharSize(converter.get()));
    // The code pages' own default character, the question mark.
    info.DefaultChar[0] = '?';
    if (info.MaxCharSize > 1)
        fillLeadByteRanges(converter.get(), info);
    return info;
}

bool isLeadByte(const CodePageInfo& info, std::uint8_t byte)
{
    for (int pair = 0; pair < maxLeadByteRanges; ++pair) {
        const std::uint8_t low = info.LeadByte[2 * pair];
        const std::uint8_t high = info.LeadByte[2 * pair + 1];
        // The first 0,0 pair ends the list; when no pair is zero, all six pairs are read.
        if (low == 0 && high == 0)
            return false;
        if (low <= byte && byte <= high)
            return true;
    }
    return false;
}

}  // namespace platform
