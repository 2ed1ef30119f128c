/*
 * Derives a locale record from an LCID: the language fields are cut from its low 16 bits, the ANSI
 * code page and lead-byte table come from the platform, and the locale is then classed as
 * far-eastern or middle-eastern. Every constructor and the assignment end in InitLCID(lcid), which
 * also resets SortType and IgnoreCase, so assignment copies those two after it. Western languages
 * skip both eastern tests. The far-eastern test reads CPInfo, so the code page must be read first.
 */
#include "base/text/TStringLocale.h"

#include "platform/text/BidiTypes.h"
#include "platform/text/Locale.h"

namespace TKestrumFuncs {
namespace {

constexpr std::uint32_t usEnglish = 1033;

// The upper half of an 8-bit code page, 0x80..0xFE, and the NUL behind it.
constexpr int upperHalfLength = 127;

}  // namespace

TStringLocale::TStringLocale()
{
    InitLCID();
}

TStringLocale::TStringLocale(std::uint32_t lcid)
{
    InitLCID(lcid);
}

TStringLocale::TStringLocale(const TStringLocale& source)
{
    *this = source;
}

TStringLocale& TStringLocale::operator=(const TStringLocale& source)
{
    if (this != &source) {
        InitLCID(source.Lcid);
        SortType = source.SortType;
        IgnoreCase = source.IgnoreCase;
    }
    return *this;
}

void TStringLocale::InitLCID()
{
    const std::uint32_t lcid = platform::threadLocale();
    // A thread locale of 0 falls back to US English.
    InitLCID(lcid ? lcid : usEnglish);
}

void TStringLocale::InitLCID(std::uint32_t lcid)
{
    IgnoreCase = false;
    SortType = 0;
    Lcid = lcid;
    // For 1033 (0x409): primary 1033 & 0x3FF = 9, sub 1033 >> 10 = 1.
    PrimaryLangId = std::uint16_t(lcid & 0x3FF);
    SubLangId = std::uint16_t((lcid & 0xFFFF) >> 10);
    GetCodePageInfo();
    GetLcidEastern();
}

void TStringLocale::GetCodePageInfo()
{
    CodePage = platform::localeAnsiCodePage(Lcid);
    // A zeroed CPInfo has no lead bytes, so FarEast then stays false.
    if (!platform::getCodePageInfo(CodePage, CPInfo))
        CPInfo = {};
}

bool TStringLocale::IsLcidWestern() const
{
    switch (PrimaryLangId) {
    case 6:   // Danish
    case 7:   // German
    case 9:   // English
    case 10:  // Spanish
    case 11:  // Finnish
    case 12:  // French
    case 16:  // Italian
    case 19:  // Dutch
    case 20:  // Norwegian
    case 22:  // Portuguese
    case 29:  // Swedish
        return true;
    default:
        return false;
    }
}

void TStringLocale::GetLcidEastern()
{
    FarEast = false;
    MiddleEast = false;
    if (IsLcidWestern())
        return;
    FarEast = CPInfo.LeadByte[0] != 0 || CPInfo.LeadByte[1] != 0;
    if (FarEast)
        return;
    char upperHalf[upperHalfLength + 1];
    for (int i = 0; i < upperHalfLength; ++i)
        upperHalf[i] = char(0x80 + i);
    upperHalf[upperHalfLength] = '\0';
    std::uint16_t types[upperHalfLength + 1] = {};
    // When the platform cannot classify the bytes, MiddleEast stays false.
    if (!platform::bidiTypes(Lcid, upperHalf, upperHalfLength + 1, types))
        return;
    for (int i = 0; i < upperHalfLength; ++i) {
        if (types[i] == platform::BidiRightToLeft) {
            MiddleEast = true;
            return;
        }
    }
}

bool TStringLocale::IsLeadByte(unsigned char ch) const
{
    return platform::isLeadByte(CPInfo, ch);
}

char TStringLocale::ByteType(const char* text, int index) const
{
    if (!text || index < 0)
        return 0;
    char kind = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        // A byte after a lead byte is a trail byte whatever its value, so the walk must start at
        // the beginning of the text.
        kind = kind == 1 ? 2 : (IsLeadByte(static_cast<unsigned char>(text[i])) ? 1 : 0);
        if (i == index)
            return kind;
    }
    return 0;
}

}  // namespace TKestrumFuncs
