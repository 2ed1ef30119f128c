#pragma once
// The library's 8-bit text: a NUL-terminated byte string in a buffer of
// exactly the needed size, owned by the object and bound to a locale (the
// global _SysLocale or a private copy). Positions are 0-based; a search that
// finds nothing gives -1.
#include "base/text/TStringLocale.h"
#include "platform/text/AnsiString.h"
#include "platform/text/WideString.h"

#include <cstdarg>

namespace TKestrumFuncs {

class TKestrumWideString;

class TKestrumString {
public:
    // Never null while the object lives.
    char* Buf = nullptr;
    // Size of Buf, NUL included.
    int BufSize = 0;
    // _SysLocale (not owned) or a copy owned by this string.
    TStringLocale* Locale = &_SysLocale;

    TKestrumString();
    TKestrumString(const char* s);
    // Converted with the code page of _SysLocale.
    TKestrumString(const char16_t* s);
    TKestrumString(const TKestrumString& s);
    // A copy of the locale of s, the text converted with its code page.
    TKestrumString(const TKestrumWideString& s);
    TKestrumString(const AnsiString& s);
    // Converted with the code page of _SysLocale.
    TKestrumString(const WideString& s);
    virtual ~TKestrumString();
    TKestrumString& operator=(const TKestrumString& s);

    // A buffer of exactly n bytes (at least 1); its content is undefined
    // unless n is the current size, which keeps the text.
    virtual void AllocBuf(const int n);
    void Clear();
    // The locale stays.
    void Assign(const char* s);
    // Converted with the code page of this string's locale; the locale stays.
    void Assign(const char16_t* s);
    // The bytes and the locale of s.
    void Assign(const TKestrumString& s);
    // The locale of s, then its text converted with that locale's code page.
    void Assign(const TKestrumWideString& s);
    // Null or _SysLocale: back to _SysLocale; otherwise this string owns a
    // copy of *loc (the caller's record may go away at once).
    void SetLocale(const TStringLocale* loc);

    TKestrumString& operator+=(const TKestrumString& s);
    // Formatted text; the result is the number of bytes written, or -1 (and
    // the empty text) for a null or rejected format.
    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    TKestrumString& sprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));

    operator AnsiString() const;
    // Converted with the code page of _SysLocale, whatever this string's own.
    operator WideString() const;

    int Pos(const TKestrumString& sub) const;
    // As Pos, but never matches at a trail byte of a double-byte character.
    int AnsiPos(const TKestrumString& sub) const;

    // These two keep this string's locale.
    TKestrumString UpperCase() const;
    TKestrumString LowerCase() const;
    // The rest give a text on _SysLocale.
    TKestrumString Replace(const TKestrumString& old, const TKestrumString& repl,
                           bool ignoreCase) const;
    TKestrumString Left(int n) const;
    TKestrumString Right(int n) const;
    // From pos, at most count bytes (the whole rest when count < 0).
    TKestrumString SubString(int pos, int count) const;
    // Without leading and trailing TAB, LF, CR and space.
    TKestrumString Trim() const;
    TKestrumString TrimLeft() const;
    TKestrumString TrimRight() const;

    // This string's locale, its bytes followed by those of s.
    TKestrumString operator+(const TKestrumString& s) const;

    // The double-byte character at byte index i, when i holds a lead byte and
    // i + 1 its trail byte under this string's locale; it is read, and its
    // readings written, in the code page of _SysLocale. Elsewhere: false, 0
    // or the empty text.
    bool CharIsChinese(int i) const;
    int CharStrokeCount(int i) const;
    // One reading, or both with "," between them; on _SysLocale.
    TKestrumString CharBopomofo(int i) const;
    TKestrumString CharPinyin(int i) const;
    // The reading form of the whole text (ChineseCharacters.h), on _SysLocale.
    TKestrumString Bopomofo() const;
    TKestrumString Pinyin() const;

    // Both texts go to UTF-16, each with its own locale (a const char* with
    // that of _SysLocale, null as empty), and are ordered by the sort type
    // and case rule of this string's locale. operator- gives a value whose
    // sign alone counts.
    bool operator==(const TKestrumString& s) const;
    bool operator!=(const TKestrumString& s) const;
    bool operator<(const TKestrumString& s) const;
    bool operator>(const TKestrumString& s) const;
    bool operator<=(const TKestrumString& s) const;
    bool operator>=(const TKestrumString& s) const;
    int operator-(const TKestrumString& s) const;
    bool operator==(const char* s) const;
    bool operator!=(const char* s) const;
    bool operator<(const char* s) const;
    bool operator>(const char* s) const;
    bool operator<=(const char* s) const;
    bool operator>=(const char* s) const;
    int operator-(const char* s) const;

private:
    int _Length() const;
    int _Find(const TKestrumString& sub, bool skipTrailBytes) const;
    // The character at i as a one-character UTF-16 text; empty unless i
    // holds a lead byte and i + 1 its trail byte.
    TKestrumWideString _DoubleByteCharacter(int i) const;
    void _AssignBytes(const char* bytes, int length);
    static TKestrumString _OnSysLocale(const char* bytes, int length);
};

// s's locale, text followed by the bytes of s (a null text counts as empty).
TKestrumString operator+(const char* text, const TKestrumString& s);

// text (null as empty) against s, both in UTF-16, ordered by the collation of
// _SysLocale, not that of s.
int operator-(const char* text, const TKestrumString& s);

}  // namespace TKestrumFuncs
