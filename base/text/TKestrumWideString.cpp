/*
 * Implements the UTF-16 string in the same shape as the 8-bit class: buffers are handled by
 * Storage, a locale supplies the code page for converting to and from 8-bit text, and slicing goes
 * through TextRanges into results on _SysLocale. Every code unit may start a match, so the search
 * keeps no per-position state, and case-blind replacement upper-cases the whole text up front.
 * Comparisons serve both classes: compareOnLocale applies one locale's SortType and IgnoreCase,
 * taken from the left operand for members and from s for the free operator-. The Chinese character
 * queries read single code units through the ChineseCharacters functions.
 */
#include "base/text/TKestrumWideString.h"

#include "base/text/ChineseCharacters.h"
#include "base/text/ChineseCollation.h"
#include "base/text/KestrumStringStorage.h"
#include "base/text/KestrumTextRanges.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/WideConversion.h"
#include "platform/text/WideFormat.h"

#include <cstring>
#include <optional>
#include <string>

namespace TKestrumFuncs {

namespace Ranges = TextRanges;

namespace {

// Where Replace looks for its key: anywhere in the text, or case-blind in its
// upper-case form (code unit for code unit, so the whole text is mapped once).
class ReplaceSearch {
public:
    // upper_ is declared before searched_, so it is built first and searched_ can point into its
    // buffer; swapping the fields would leave searched_ pointing into a buffer not yet built. The
    // whole text is upper-cased once, here.
    ReplaceSearch(const TKestrumWideString& text, bool upperCase)
        : upper_(upperCase ? text.UpperCase() : TKestrumWideString()), searched_(upperCase ? upper_.Buf : text.Buf)
    {
    }
    // UTF-16 code units need no lead/trail tracking, so restarting does nothing and every position
    // is accepted.
    void restart(int) {}
    bool accepts(int) { return true; }
    const char16_t* searched(int) const { return searched_; }

private:
    const TKestrumWideString upper_;
    const char16_t* searched_;
};

int compareOnLocale(const TStringLocale& locale, const char16_t* left, const char16_t* right)
{
    // SortType is passed on as a TKestrumChineseSortType, and IgnoreCase chooses the case-blind
    // comparison.
    const auto sortType = TKestrumChineseSortType(locale.SortType);
    return locale.IgnoreCase ? _kcs_wcsicmp(left, right, sortType)
                             : _kcs_wcscmp(left, right, sortType);
}

}  // namespace

TKestrumWideString::TKestrumWideString()
{
    Clear();
}

TKestrumWideString::TKestrumWideString(const char16_t* s)
{
    Assign(s);
}

TKestrumWideString::TKestrumWideString(const char* s)
{
    Assign(s);
}

TKestrumWideString::TKestrumWideString(const TKestrumWideString& s)
{
    Assign(s);
}

TKestrumWideString::TKestrumWideString(const TKestrumString& s)
{
    Assign(s);
}

TKestrumWideString::TKestrumWideString(const WideString& s)
{
    Assign(s.c_str());
}

TKestrumWideString::TKestrumWideString(const AnsiString& s)
{
    Assign(s.c_str());
}

TKestrumWideString::~TKestrumWideString()
{
    delete[] Buf;
    Buf = nullptr;
    BufSize = 0;
    SetLocale(nullptr);
}

TKestrumWideString& TKestrumWideString::operator=(const TKestrumWideString& s)
{
    Assign(s);
    return *this;
}

void TKestrumWideString::AllocBuf(const int n)
{
    Storage::allocExactly(Buf, BufSize, n);
}

void TKestrumWideString::Clear()
{
    AllocBuf(1);
    Buf[0] = u'\0';
}

void TKestrumWideString::Assign(const char16_t* s)
{
    if (!s) {
        Clear();
        return;
    }
    _AssignUnits(s, Ranges::length(s));
}

void TKestrumWideString::Assign(const char* s)
{
    // Uses the same measure-then-convert passes as the 8-bit Assign(const char16_t*), here with
    // multiByteToWide and this string's code page; any failure leaves the empty text.
    const int size = platform::multiByteToWide(Locale->CodePage, s, -1, nullptr, 0);
    if (size <= 0) {
        Clear();
        return;
    }
    AllocBuf(size);
    if (platform::multiByteToWide(Locale->CodePage, s, -1, Buf, size) != size)
        Clear();
}

void TKestrumWideString::Assign(const TKestrumWideString& s)
{
    // Self-assignment returns early so that Assign(s.Buf) does not read from the buffer it
    // replaces.
    if (&s == this)
        return;
    SetLocale(s.Locale);
    Assign(s.Buf);
}

void TKestrumWideString::Assign(const TKestrumString& s)
{
    // SetLocale runs first so that the conversion in Assign(const char*) uses s's code page.
    SetLocale(s.Locale);
    Assign(s.Buf);
}

void TKestrumWideString::SetLocale(const TStringLocale* loc)
{
    Storage::setLocale(Locale, loc);
}

TKestrumWideString& TKestrumWideString::operator+=(const TKestrumWideString& s)
{
    // The sum is built into a temporary first, so s may be this string itself.
    Assign(*this + s);
    return *this;
}

int TKestrumWideString::printf(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int written = vprintf(fmt, args);
    va_end(args);
    return written;
}

TKestrumWideString& TKestrumWideString::sprintf(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vprintf(fmt, args);
    va_end(args);
    return *this;
}

int TKestrumWideString::vprintf(const char16_t* fmt, va_list args)
{
    // Formatted aside first: the format or an argument may point into Buf.
    const std::optional<std::u16string> text = platform::formatWide(fmt, args);
    // formatWide gives no value for a null or rejected format. The count returned excludes the
    // NUL.
    if (!text) {
        Clear();
        return -1;
    }
    _AssignUnits(text->c_str(), int(text->size()));
    return int(text->size());
}

TKestrumWideString::operator AnsiString() const
{
    // TKestrumString(Buf) is built on _SysLocale, which is why this string's own code page plays
    // no part.
    return AnsiString(TKestrumString(Buf));
}

TKestrumWideString::operator WideString() const
{
    return WideString(Buf);
}

int TKestrumWideString::Pos(const TKestrumWideString& sub) const
{
    // Every position is accepted, unlike in the 8-bit AnsiPos.
    return Ranges::find(Buf, _Length(), sub.Buf, sub._Length(), [](int) { return true; });
}

TKestrumWideString TKestrumWideString::UpperCase() const
{
    TKestrumWideString result(*this);
    // Mapped in place on a copy, which keeps this string's locale.
    platform::upperCaseUnits(result.Buf, result._Length());
    return result;
}

TKestrumWideString TKestrumWideString::LowerCase() const
{
    TKestrumWideString result(*this);
    platform::lowerCaseUnits(result.Buf, result._Length());
    return result;
}

TKestrumWideString TKestrumWideString::Replace(const TKestrumWideString& old,
                                               const TKestrumWideString& repl,
                                               bool ignoreCase) const
{
    // The key is upper-cased the same way, unit for unit, as the text that ReplaceSearch maps.
    const TKestrumWideString key = ignoreCase ? old.UpperCase() : old;
    ReplaceSearch search(*this, ignoreCase);
    const std::u16string replaced = Ranges::replaceAll(Buf, _Length(), key.Buf, key._Length(), repl.Buf, search);
    return _OnSysLocale(replaced.data(), int(replaced.size()));
}

TKestrumWideString TKestrumWideString::Left(int n) const
{
    return _OnSysLocale(Buf, Ranges::clampedCount(n, _Length()));
}

TKestrumWideString TKestrumWideString::Right(int n) const
{
    const int length = _Length();
    const int count = Ranges::clampedCount(n, length);
    // Buf + length - count is where the last count code units start.
    return _OnSysLocale(Buf + length - count, count);
}

TKestrumWideString TKestrumWideString::SubString(int pos, int count) const
{
    const Ranges::Piece piece = Ranges::subStringPiece(pos, count, _Length());
    return _OnSysLocale(Buf + piece.first, piece.count);
}

TKestrumWideString TKestrumWideString::Trim() const
{
    // firstKept gives the first kept index, and endOfKept, started from it, the end index; their
    // difference is the kept length.
    const int first = Ranges::firstKept(Buf, _Length());
    return _OnSysLocale(Buf + first, Ranges::endOfKept(Buf, first, _Length()) - first);
}

TKestrumWideString TKestrumWideString::TrimLeft() const
{
    const int first = Ranges::firstKept(Buf, _Length());
    return _OnSysLocale(Buf + first, _Length() - first);
}

TKestrumWideString TKestrumWideString::TrimRight() const
{
    return _OnSysLocale(Buf, Ranges::endOfKept(Buf, 0, _Length()));
}

TKestrumWideString TKestrumWideString::operator+(const TKestrumWideString& s) const
{
    return Storage::concatenate(*this, _Length(), s, s._Length());
}

bool TKestrumWideString::CharIsChinese(int i) const
{
    // Each of these checks i against the length before reading Buf[i], so an out-of-range index
    // gives false, 0 or the empty text.
    return i >= 0 && i < _Length() && _kcs_is_charchinese(Buf[i]);
}

int TKestrumWideString::CharStrokeCount(int i) const
{
    return i >= 0 && i < _Length() ? _kcs_get_strokecount(Buf[i]) : 0;
}

TKestrumWideString TKestrumWideString::CharBopomofo(int i) const
{
    return i >= 0 && i < _Length() ? _kcs_get_bopomofo(Buf[i]) : TKestrumWideString();
}

TKestrumWideString TKestrumWideString::CharPinyin(int i) const
{
    return i >= 0 && i < _Length() ? _kcs_get_pinyin(Buf[i]) : TKestrumWideString();
}

TKestrumWideString TKestrumWideString::Bopomofo() const
{
    return _kcs_get_bopomofo(*this);
}

TKestrumWideString TKestrumWideString::Pinyin() const
{
    return _kcs_get_pinyin(*this);
}

bool TKestrumWideString::operator==(const TKestrumWideString& s) const { return *this - s == 0; }
bool TKestrumWideString::operator!=(const TKestrumWideString& s) const { return *this - s != 0; }
bool TKestrumWideString::operator<(const TKestrumWideString& s) const { return *this - s < 0; }
bool TKestrumWideString::operator>(const TKestrumWideString& s) const { return *this - s > 0; }
bool TKestrumWideString::operator<=(const TKestrumWideString& s) const { return *this - s <= 0; }
bool TKestrumWideString::operator>=(const TKestrumWideString& s) const { return *this - s >= 0; }

int TKestrumWideString::operator-(const TKestrumWideString& s) const
{
    // Only this string's locale counts and s's is ignored, so a - b and b - a can collate
    // differently when the two locales differ.
    return compareOnLocale(*Locale, Buf, s.Buf);
}

bool TKestrumWideString::operator==(const char16_t* s) const { return *this - s == 0; }
bool TKestrumWideString::operator!=(const char16_t* s) const { return *this - s != 0; }
bool TKestrumWideString::operator<(const char16_t* s) const { return *this - s < 0; }
bool TKestrumWideString::operator>(const char16_t* s) const { return *this - s > 0; }
bool TKestrumWideString::operator<=(const char16_t* s) const { return *this - s <= 0; }
bool TKestrumWideString::operator>=(const char16_t* s) const { return *this - s >= 0; }

int TKestrumWideString::operator-(const char16_t* s) const
{
    // s is compared as given, under this string's locale.
    return compareOnLocale(*Locale, Buf, s);
}

int TKestrumWideString::_Length() const
{
    return Ranges::length(Buf);
}

void TKestrumWideString::_AssignUnits(const char16_t* units, int length)
{
    Storage::assignUnits(*this, units, length);
}

TKestrumWideString TKestrumWideString::_OnSysLocale(const char16_t* units, int length)
{
    // result starts on _SysLocale and keeps it.
    TKestrumWideString result;
    result._AssignUnits(units, length);
    return result;
}

TKestrumWideString operator+(const char16_t* text, const TKestrumWideString& s)
{
    TKestrumWideString result(text);
    // The locale of s is set before the sum because operator+ keeps its left operand's locale.
    result.SetLocale(s.Locale);
    return result + s;
}

int operator-(const char16_t* text, const TKestrumWideString& s)
{
    // Collates under s's locale, with text as the left argument.
    return compareOnLocale(*s.Locale, text, s.Buf);
}

}  // namespace TKestrumFuncs
