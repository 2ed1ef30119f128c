#pragma once
// The user-interface language of the library and the serial component:
// language type (1 other, 2 simplified Chinese, 3 traditional Chinese),
// font and character set of their windows, and the conversion of their
// GBK message texts into Big5 for a traditional-Chinese interface.
#include "base/text/Gb2Big5Table.h"
#include "base/text/LibraryStartup.h"
#include "base/text/TKestrumString.h"

#include <cstdint>

namespace TKestrumFuncs {

// 1 other language, 2 simplified Chinese (GBK), 3 traditional Chinese
// (Big5); any other value behaves as 1.
using TLangType = std::uint8_t;
inline constexpr TLangType langOther = 1;
inline constexpr TLangType langSimplified = 2;
inline constexpr TLangType langTraditional = 3;
// 1: the language was set by hand; any other value: derived from LangId.
using TDetectType = std::uint8_t;

class TAppLang {
public:
    // The system's default language id, read once at construction.
    std::uint16_t LangId;
    TLangType LangType;
    TKestrumString FontName;
    // 0 ANSI, 134 GB2312, 136 Chinese Big5.
    std::uint8_t Charset;
    std::int32_t FontSize;
    TDetectType DetectType;
    bool CvtBig5;

    static constexpr const char Str_SongTi[] = "\xCB\xCE\xCC\xE5";
    static constexpr const char Str_XiMyTi[] = "\xB2\xD3\xA9\xFA\xC5\xE9";
    static constexpr const char Str_SimSun[] = "SimSun";
    static constexpr const char Str_MingLiU[] = "MingLiU";
    static constexpr const char Str_MsSansSerif[] = "MS Sans Serif";
    static constexpr const char Str_ParadoxAscii[] = "ascii";
    static constexpr const char Str_ParadoxGbk[] = "china";
    static constexpr const char Str_ParadoxBig5[] = "taiwan";
    static constexpr const std::uint16_t (&GB2BIG5_TAB)[24066] = Gb2Big5Table;

    TAppLang();
    virtual ~TAppLang();

    // Hand settings: they set DetectType to 1.
    void fSetLangType(TLangType value);
    // Derives the language type; font name and size stay.
    void fSetCharset(unsigned char value);
    // 1 keeps the language type; any other value derives it from LangId.
    // Then charset, font name and size follow the language type.
    void fSetDetectType(TDetectType value);
    void fSetFontName(TKestrumString value);
    void fSetFontSize(int value);
    void fSetCvtBig5(bool value);

    // Database language-driver name: "china", "taiwan" or "ascii".
    TKestrumString fGetPdxLangDrv() const;
    int _fGetMinFontSize() const;

    // The GBK text in Big5 when the language type is 3 and CvtBig5 holds;
    // otherwise the text unchanged. The length never changes.
    TKestrumString FromGBK(TKestrumString text) const;
    // The code page of the texts FromGBK returns now: Big5 when it converts,
    // else GBK (which holds the English texts' ASCII too).
    std::uint32_t TextCodePage() const;
    // Index into GB2BIG5_TAB of a GBK double-byte code; 0 for a pair outside
    // lead 0x81..0xFE, trail 0x40..0xFE.
    static int _fGBK_No(unsigned char lead, unsigned char trail);

private:
    void _fLangTypeFromDetectType();
    void _fLangTypeFromCharset();
    void _fCharsetFromLangType();
    void _fFontNameSizeFromLangType();
};

// The language object, built after _SysLocale at start-up.
extern TAppLang& AppLang;

}  // namespace TKestrumFuncs
