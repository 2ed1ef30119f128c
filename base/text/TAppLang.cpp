/*
 * Keeps language type, charset and font in step: each setter stores its value, then rederives the
 * dependent fields in the order language type, charset, font. The constructor derives everything
 * from the system language id through fSetDetectType(0). FromGBK re-encodes GBK pairs into Big5
 * through GB2BIG5_TAB.
 */
#include "base/text/TAppLang.h"

#include "platform/text/Locale.h"
#include "platform/text/TextCodec.h"

#include <string>

namespace TKestrumFuncs {
namespace {

constexpr std::uint8_t charsetAnsi = 0;
constexpr std::uint8_t charsetGb2312 = 134;
constexpr std::uint8_t charsetBig5 = 136;
constexpr TDetectType detectByHand = 1;

bool isGbkLead(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool isGbkTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE;
}

}  // namespace

TAppLang::TAppLang() : LangId(platform::systemDefaultLangId()), CvtBig5(true)
{
    // Any value but 1 takes the language type from LangId, which the initialiser list has already
    // set.
    fSetDetectType(0);
}

TAppLang::~TAppLang() = default;

void TAppLang::fSetLangType(TLangType value)
{
    LangType = value;
    DetectType = detectByHand;
    // Charset, font name and size are rederived so that they match the hand-set type.
    _fCharsetFromLangType();
    _fFontNameSizeFromLangType();
}

void TAppLang::fSetCharset(unsigned char value)
{
    Charset = value;
    DetectType = detectByHand;
    // A charset other than 134 or 136 makes the language type 1.
    _fLangTypeFromCharset();
}

void TAppLang::fSetDetectType(TDetectType value)
{
    DetectType = value;
    _fLangTypeFromDetectType();
    _fCharsetFromLangType();
    _fFontNameSizeFromLangType();
}

void TAppLang::fSetFontName(TKestrumString value)
{
    FontName = value;
}

void TAppLang::fSetFontSize(int value)
{
    FontSize = value;
}

void TAppLang::fSetCvtBig5(bool value)
{
    CvtBig5 = value;
}

TKestrumString TAppLang::fGetPdxLangDrv() const
{
    switch (LangType) {
    case langSimplified: return Str_ParadoxGbk;
    case langTraditional: return Str_ParadoxBig5;
    default: return Str_ParadoxAscii;
    }
}

int TAppLang::_fGetMinFontSize() const
{
    // Matches the default sizes _fFontNameSizeFromLangType sets: 9 for either Chinese type, 8
    // otherwise.
    return LangType == langSimplified || LangType == langTraditional ? 9 : 8;
}

TKestrumString TAppLang::FromGBK(TKestrumString text) const
{
    if (TextCodePage() != platform::CodePageBig5)
        return text;
    const AnsiString input = text;
    std::string output;
    output.reserve(input.size());
    // Each valid GBK pair becomes exactly two bytes: the table entry's low byte with its top bit
    // flipped, then its high byte. Any other byte is copied alone, including a lead byte at the
    // end or one before a bad trail, so the length stays.
    for (std::size_t i = 0; i < input.size();) {
        const auto lead = static_cast<unsigned char>(input[i]);
        if (i + 1 < input.size() && isGbkLead(lead) &&
            isGbkTrail(static_cast<unsigned char>(input[i + 1]))) {
            const std::uint16_t entry =
                GB2BIG5_TAB[_fGBK_No(lead, static_cast<unsigned char>(input[i + 1]))];
            output += char((entry & 0xFF) ^ 0x80);
            output += char(entry >> 8);
            i += 2;
        } else {
            output += input[i];
            ++i;
        }
    }
    return TKestrumString(output.c_str());
}

std::uint32_t TAppLang::TextCodePage() const
{
    // With CvtBig5 off, a traditional interface keeps GBK texts, since FromGBK then returns them
    // unchanged.
    return LangType == langTraditional && CvtBig5 ? platform::CodePageBig5 : platform::CodePageGbk;
}

int TAppLang::_fGBK_No(unsigned char lead, unsigned char trail)
{
    if (!isGbkLead(lead) || !isGbkTrail(trail))
        return 0;
    // 191 trail values per lead; lead 0x82 with trail 0x41 gives 1*191+1 = 192, and 0xFE 0xFE
    // gives 24065, the table's last entry.
    return (lead - 0x81) * 191 + (trail - 0x40);
}

void TAppLang::_fLangTypeFromDetectType()
{
    if (DetectType == detectByHand)
        return;
    // The low 10 bits are the primary language, the rest the sublanguage.
    const int primaryLanguage = LangId & 0x3FF;
    const int subLanguage = LangId >> 10;
    if (primaryLanguage != 4)
        LangType = langOther;
    else if (subLanguage == 2 || subLanguage == 4)  // PRC, Singapore
        LangType = langSimplified;
    else
        LangType = langTraditional;
}

void TAppLang::_fLangTypeFromCharset()
{
    switch (Charset) {
    case charsetGb2312: LangType = langSimplified; break;
    case charsetBig5: LangType = langTraditional; break;
    default: LangType = langOther; break;
    }
}

void TAppLang::_fCharsetFromLangType()
{
    switch (LangType) {
    case langSimplified: Charset = charsetGb2312; break;
    case langTraditional: Charset = charsetBig5; break;
    default: Charset = charsetAnsi; break;
    }
}

void TAppLang::_fFontNameSizeFromLangType()
{
    switch (LangType) {
    case langSimplified:
        FontName = Str_SongTi;
        FontSize = 9;
        break;
    case langTraditional:
        FontName = Str_XiMyTi;
        FontSize = 9;
        break;
    default:
        FontName = Str_MsSansSerif;
        FontSize = 8;
        break;
    }
}

}  // namespace TKestrumFuncs
