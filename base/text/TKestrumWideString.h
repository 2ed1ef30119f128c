#pragma once
// The library's UTF-16 text, twin of TKestrumString: a NUL-terminated run of
// 16-bit code units in a buffer of exactly the needed size, owned by the
// object and bound to a locale (_SysLocale or a private copy). Positions and
// sizes count code units; a search that finds nothing gives -1.
//
// The locale serves two things here: its code page for conversions from and
// to 8-bit text, and its SortType and IgnoreCase for the comparisons, which
// are the collation of both string classes.
#include "base/text/TKestrumString.h"
#include "base/text/TStringLocale.h"
#include "platform/text/AnsiString.h"
#include "platform/text/WideString.h"

#include <cstdarg>

namespace TKestrumFuncs {

class TKestrumWideString {
public:
    // Never null while the object lives.
    char16_t* Buf = nullptr;
    // Size of Buf in code units, NUL included.
    int BufSize = 0;
    // _SysLocale (not owned) or a copy owned by this string.
    TStringLocale* Locale = &_SysLocale;

    TKestrumWideString();
    TKestrumWideString(const char16_t* s);
    // Converted with the code page of _SysLocale.
    TKestrumWideString(const char* s);
    TKestrumWideString(const TKestrumWideString& s);
    // A copy of the locale of s, the text converted with its code page.
    TKestrumWideString(const TKestrumString& s);
    TKestrumWideString(const WideString& s);
    // Converted with the code page of _SysLocale.
    TKestrumWideString(const AnsiString& s);
    virtual ~TKestrumWideString();
    TKestrumWideString& operator=(const TKestrumWideString& s);

    // A buffer of exactly n code units (at least 1); its content is undefined
    // unless n is the current size, which keeps the text.
    virtual void AllocBuf(const int n);
    void Clear();
    // The locale stays.
    void Assign(const char16_t* s);
    // Converted with the code page of this string's locale; the locale stays.
    void Assign(const char* s);
    // The code units and the locale of s.
    void Assign(const TKestrumWideString& s);
    // The locale of s, then its text converted with that locale's code page.
    void Assign(const TKestrumString& s);
    // Null or _SysLocale: back to _SysLocale; otherwise this string owns a
    // copy of *loc (the caller's record may go away at once).
    void SetLocale(const TStringLocale* loc);

    TKestrumWideString& operator+=(const TKestrumWideString& s);
    // Formatted by the runtime's wide formatter (platform/text/WideFormat.h); the
    // result is the number of code units written, or -1 (and the empty text)
    // for a null or rejected format.
    int printf(const char16_t* fmt, ...);
    TKestrumWideString& sprintf(const char16_t* fmt, ...);
    int vprintf(const char16_t* fmt, va_list args);

    // Converted with the code page of _SysLocale, whatever this string's own.
    operator AnsiString() const;
    operator WideString() const;

    int Pos(const TKestrumWideString& sub) const;

    // These two keep this string's locale.
    TKestrumWideString UpperCase() const;
    TKestrumWideString LowerCase() const;
    // The rest give a text on _SysLocale.
    TKestrumWideString Replace(const TKestrumWideString& old, const TKestrumWideString& repl,
                               bool ignoreCase) const;
    TKestrumWideString Left(int n) const;
    TKestrumWideString Right(int n) const;
    // From pos, at most count code units (the whole rest when count < 0).
    TKestrumWideString SubString(int pos, int count) const;
    // Without leading and trailing TAB, LF, CR and space; wider spaces stay.
    TKestrumWideString Trim() const;
    TKestrumWideString TrimLeft() const;
    TKestrumWideString TrimRight() const;

    // This string's locale, its code units followed by those of s.
    TKestrumWideString operator+(const TKestrumWideString& s) const;

    // The code unit at index i (ChineseCharacters.h); outside the text:
    // false, 0 or the empty text.
    bool CharIsChinese(int i) const;
    int CharStrokeCount(int i) const;
    // One reading, or both with "," between them; on _SysLocale.
    TKestrumWideString CharBopomofo(int i) const;
    TKestrumWideString CharPinyin(int i) const;
    // The reading form of the whole text, on _SysLocale.
    TKestrumWideString Bopomofo() const;
    TKestrumWideString Pinyin() const;

    // Ordered by the SortType and IgnoreCase of this string's locale alone
    // (ChineseCollation.h); a null text counts as empty. operator- gives a
    // value whose sign alone counts.
    bool operator==(const TKestrumWideString& s) const;
    bool operator!=(const TKestrumWideString& s) const;
    bool operator<(const TKestrumWideString& s) const;
    bool operator>(const TKestrumWideString& s) const;
    bool operator<=(const TKestrumWideString& s) const;
    bool operator>=(const TKestrumWideString& s) const;
    int operator-(const TKestrumWideString& s) const;
    bool operator==(const char16_t* s) const;
    bool operator!=(const char16_t* s) const;
    bool operator<(const char16_t* s) const;
    bool operator>(const char16_t* s) const;
    bool operator<=(const char16_t* s) const;
    bool operator>=(const char16_t* s) const;
    int operator-(const char16_t* s) const;

private:
    int _Length() const;
    void _AssignUnits(const char16_t* units, int length);
    static TKestrumWideString _OnSysLocale(const char16_t* units, int length);
};

// s's locale, text followed by the code units of s (a null text counts as
// empty).
TKestrumWideString operator+(const char16_t* text, const TKestrumWideString& s);

// text (null as empty) against s, ordered by the collation of s's locale: the
// opposite sign of s - text.
int operator-(const char16_t* text, const TKestrumWideString& s);

}  // namespace TKestrumFuncs
