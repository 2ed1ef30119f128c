/*
 * Implements the 8-bit string: each value lives in a buffer handled by Storage and is bound to a
 * locale whose code page drives conversions, case mapping and lead/trail byte tests. Assignments
 * go either through _AssignBytes or through a measure-then-convert pass with the platform
 * converters. Slicing and trimming compute a byte range with TextRanges and copy it through
 * _OnSysLocale, so those results are on _SysLocale. Searching and replacing share TextRanges code
 * with the wide class, steered by a per-position predicate that here can refuse trail bytes.
 * Comparisons and the Chinese character queries convert to TKestrumWideString and defer to it.
 */
#include "base/text/TKestrumString.h"

#include "base/text/KestrumStringStorage.h"
#include "base/text/KestrumTextRanges.h"
#include "base/text/TKestrumWideString.h"
#include "platform/text/ByteCaseMapping.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/WideConversion.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace TKestrumFuncs {

namespace Ranges = TextRanges;

namespace {

// Where Replace looks for its key: never at a trail byte, counting lead and
// trail bytes afresh from each restart. Case-blind, it searches the text's
// upper-case form, made as far as the search has come and, like the lead
// bytes, mapped afresh from each restart: what upper-casing each rest of the
// text on its own would give.
class ReplaceSearch {
public:
    // leadByte_ is filled once from this text's locale so accepts can test a byte without a locale
    // call per position. When case-blind, upper_ starts as zero bytes of the text's length, and
    // searched_ points at it until searched() fills it on demand.
    ReplaceSearch(const TKestrumString& text, bool upperCase) : text_(text.Buf), searched_(text.Buf)
    {
        for (int byte = 0; byte < 256; ++byte)
            leadByte_[std::size_t(byte)] = text.Locale->IsLeadByte(static_cast<unsigned char>(byte));
        if (upperCase) {
            mapping_.emplace(text.Locale->CodePage, platform::ByteCaseMapping::Direction::Upper);
            upper_.resize(std::strlen(text.Buf));
            searched_ = upper_.data();
        }
    }

    // Resets the lead/trail state and moves mapping back to position, so bytes from there on are
    // upper-cased again as if the text began at position.
    void restart(int position)
    {
        afterLead_ = false;
        mapped_ = position;
        mapSkipsNext_ = false;
    }

    // The lead/trail state carries over from the previous call, so positions must come one after
    // another from the last restart. Example with a lead byte at 4 after restart(4): accepts(4) is
    // true and marks 5 as trail, accepts(5) is false, and accepts(6) is true.
    bool accepts(int position)
    {
        searched(position + 1);
        const bool trail = afterLead_;
        afterLead_ = !trail && leadByte_[static_cast<unsigned char>(searched_[position])];
        return !trail;
    }

    // Maps up to, but not including, end. Without a mapping, the original text is returned
    // unchanged.
    const char* searched(int end)
    {
        if (mapping_)
            for (; mapped_ < end; ++mapped_)
                upper_[std::size_t(mapped_)] = mapNext(text_[mapped_]);
        return searched_;
    }

private:
    // A lead byte and the byte after it pass unchanged, so only single-byte characters are
    // case-mapped; mapSkipsNext_ carries the skip across calls.
    char mapNext(char byte)
    {
        if (mapSkipsNext_) {
            mapSkipsNext_ = false;
            return byte;
        }
        if (mapping_->isLeadByte(static_cast<unsigned char>(byte))) {
            mapSkipsNext_ = true;
            return byte;
        }
        return mapping_->map(byte);
    }

    const char* text_;
    const char* searched_;
    std::array<bool, 256> leadByte_{};
    bool afterLead_ = false;
    std::optional<platform::ByteCaseMapping> mapping_;
    std::string upper_;
    int mapped_ = 0;
    bool mapSkipsNext_ = false;
};

}  // namespace

TKestrumString::TKestrumString()
{
    Clear();
}

TKestrumString::TKestrumString(const char* s)
{
    Assign(s);
}

TKestrumString::TKestrumString(const char16_t* s)
{
    Assign(s);
}

TKestrumString::TKestrumString(const TKestrumString& s)
{
    Assign(s);
}

TKestrumString::TKestrumString(const TKestrumWideString& s)
{
    Assign(s);
}

TKestrumString::TKestrumString(const AnsiString& s)
{
    Assign(s.c_str());
}

TKestrumString::TKestrumString(const WideString& s)
{
    Assign(s.c_str());
}

TKestrumString::~TKestrumString()
{
    delete[] Buf;
    Buf = nullptr;
    BufSize = 0;
    SetLocale(nullptr);
}

TKestrumString& TKestrumString::operator=(const TKestrumString& s)
{
    Assign(s);
    return *this;
}

void TKestrumString::AllocBuf(const int n)
{
    Storage::allocExactly(Buf, BufSize, n);
}

// The one-byte buffer keeps Buf non-null even for the empty text.
void TKestrumString::Clear()
{
    AllocBuf(1);
    Buf[0] = '\0';
}

void TKestrumString::Assign(const char* s)
{
    if (!s) {
        Clear();
        return;
    }
    _AssignBytes(s, int(std::strlen(s)));
}

// Converts in two calls: the first, with no buffer, measures the size that the second fills, and
// that size becomes the whole buffer, NUL included. A failed measurement, or a second result of a
// different size, leaves the empty text.
void TKestrumString::Assign(const char16_t* s)
{
    const int size = platform::wideToMultiByte(Locale->CodePage, s, -1, nullptr, 0);
    if (size <= 0) {
        Clear();
        return;
    }
    AllocBuf(size);
    if (platform::wideToMultiByte(Locale->CodePage, s, -1, Buf, size) != size)
        Clear();
}

// Self-assignment returns early; otherwise Assign(s.Buf) would read from the very buffer it is
// replacing.
void TKestrumString::Assign(const TKestrumString& s)
{
    if (&s == this)
        return;
    SetLocale(s.Locale);
    Assign(s.Buf);
}

// The locale is set first because Assign(const char16_t*) converts with this string's own code
// page.
void TKestrumString::Assign(const TKestrumWideString& s)
{
    SetLocale(s.Locale);
    Assign(s.Buf);
}

void TKestrumString::SetLocale(const TStringLocale* loc)
{
    Storage::setLocale(Locale, loc);
}

// The sum is built into a temporary first, so s may be this string itself.
TKestrumString& TKestrumString::operator+=(const TKestrumString& s)
{
    Assign(*this + s);
    return *this;
}

int TKestrumString::printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int written = vprintf(fmt, args);
    va_end(args);
    return written;
}

TKestrumString& TKestrumString::sprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vprintf(fmt, args);
    va_end(args);
    return *this;
}

int TKestrumString::vprintf(const char* fmt, va_list args)
{
    if (!fmt) {
        Clear();
        return -1;
    }
    va_list measuring;
    // The measuring pass works on a copy because vsnprintf consumes a va_list, and args must stay
    // intact for the real pass.
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measuring);
    va_end(measuring);
    // A negative length means the format was rejected. INT_MAX is refused because the length plus
    // its NUL would not fit the int-sized buffer.
    if (length < 0 || length == INT_MAX) {
        Clear();
        return -1;
    }
    // Formatted aside first: the format or an argument may point into Buf,
    // which resizing frees.
    std::string text(std::size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    _AssignBytes(text.data(), length);
    return length;
}

TKestrumString::operator AnsiString() const
{
    return AnsiString(Buf);
}

TKestrumString::operator WideString() const
{
    // Uses the same two passes as Assign(const char16_t*); the measured size counts the
    // terminator, which the resize below drops from the content.
    const int size = platform::multiByteToWide(_SysLocale.CodePage, Buf, -1, nullptr, 0);
    if (size <= 0)
        return {};
    WideString wide(std::size_t(size), u'\0');
    if (platform::multiByteToWide(_SysLocale.CodePage, Buf, -1, wide.data(), size) != size)
        return {};
    wide.resize(std::size_t(size) - 1);
    return wide;
}

int TKestrumString::Pos(const TKestrumString& sub) const
{
    return _Find(sub, false);
}

int TKestrumString::AnsiPos(const TKestrumString& sub) const
{
    return _Find(sub, true);
}

TKestrumString TKestrumString::UpperCase() const
{
    TKestrumString result(*this);
    // The copy keeps this locale, whose code page selects the case mapping for the bytes.
    platform::upperCaseBytes(result.Buf, result._Length(), result.Locale->CodePage);
    return result;
}

TKestrumString TKestrumString::LowerCase() const
{
    TKestrumString result(*this);
    platform::lowerCaseBytes(result.Buf, result._Length(), result.Locale->CodePage);
    return result;
}

TKestrumString TKestrumString::Replace(const TKestrumString& old, const TKestrumString& repl,
                                       bool ignoreCase) const
{
    // When case-blind, the key is upper-cased in old's locale, while ReplaceSearch maps the text
    // lazily in this string's code page; replaceAll receives the original bytes, the key, repl and
    // the search.
    const TKestrumString key = ignoreCase ? old.UpperCase() : old;
    ReplaceSearch search(*this, ignoreCase);
    const std::string replaced = Ranges::replaceAll(Buf, _Length(), key.Buf, key._Length(), repl.Buf, search);
    return _OnSysLocale(replaced.data(), int(replaced.size()));
}

TKestrumString TKestrumString::Left(int n) const
{
    return _OnSysLocale(Buf, Ranges::clampedCount(n, _Length()));
}

TKestrumString TKestrumString::Right(int n) const
{
    const int length = _Length();
    const int count = Ranges::clampedCount(n, length);
    // Buf + length - count is where the last count bytes start; if clampedCount gives 2 for a
    // length of 5, the copy starts at index 3.
    return _OnSysLocale(Buf + length - count, count);
}

TKestrumString TKestrumString::SubString(int pos, int count) const
{
    // A count beyond the rest takes the rest, in a buffer of its size: sizing
    // by the count would let a huge count overflow or allocate for nothing.
    const Ranges::Piece piece = Ranges::subStringPiece(pos, count, _Length());
    return _OnSysLocale(Buf + piece.first, piece.count);
}

TKestrumString TKestrumString::Trim() const
{
    // firstKept is the index of the first byte not trimmed, and endOfKept, started from first,
    // gives the end index; their difference is the kept length.
    const int first = Ranges::firstKept(Buf, _Length());
    return _OnSysLocale(Buf + first, Ranges::endOfKept(Buf, first, _Length()) - first);
}

TKestrumString TKestrumString::TrimLeft() const
{
    const int first = Ranges::firstKept(Buf, _Length());
    return _OnSysLocale(Buf + first, _Length() - first);
}

TKestrumString TKestrumString::TrimRight() const
{
    return _OnSysLocale(Buf, Ranges::endOfKept(Buf, 0, _Length()));
}

TKestrumString TKestrumString::operator+(const TKestrumString& s) const
{
    return Storage::concatenate(*this, _Length(), s, s._Length());
}

bool TKestrumString::CharIsChinese(int i) const
{
    // When i does not hold a full double-byte character, the wide text is empty, so its
    // CharIsChinese(0) fails its bounds check and gives false; the three queries below likewise
    // give 0 or the empty text.
    return _DoubleByteCharacter(i).CharIsChinese(0);
}

int TKestrumString::CharStrokeCount(int i) const
{
    return _DoubleByteCharacter(i).CharStrokeCount(0);
}

TKestrumString TKestrumString::CharBopomofo(int i) const
{
    return _DoubleByteCharacter(i).CharBopomofo(0);
}

TKestrumString TKestrumString::CharPinyin(int i) const
{
    return _DoubleByteCharacter(i).CharPinyin(0);
}

TKestrumString TKestrumString::Bopomofo() const
{
    // The whole text is converted with this string's code page before the wide class computes the
    // readings.
    return TKestrumWideString(*this).Bopomofo();
}

TKestrumString TKestrumString::Pinyin() const
{
    return TKestrumWideString(*this).Pinyin();
}

bool TKestrumString::operator==(const TKestrumString& s) const { return *this - s == 0; }
bool TKestrumString::operator!=(const TKestrumString& s) const { return *this - s != 0; }
bool TKestrumString::operator<(const TKestrumString& s) const { return *this - s < 0; }
bool TKestrumString::operator>(const TKestrumString& s) const { return *this - s > 0; }
bool TKestrumString::operator<=(const TKestrumString& s) const { return *this - s <= 0; }
bool TKestrumString::operator>=(const TKestrumString& s) const { return *this - s >= 0; }

int TKestrumString::operator-(const TKestrumString& s) const
{
    // Each side is converted with its own locale's code page; the wide comparison then uses the
    // left side's locale, which is this string's.
    return TKestrumWideString(*this) - TKestrumWideString(s);
}

bool TKestrumString::operator==(const char* s) const { return *this - s == 0; }
bool TKestrumString::operator!=(const char* s) const { return *this - s != 0; }
bool TKestrumString::operator<(const char* s) const { return *this - s < 0; }
bool TKestrumString::operator>(const char* s) const { return *this - s > 0; }
bool TKestrumString::operator<=(const char* s) const { return *this - s <= 0; }
bool TKestrumString::operator>=(const char* s) const { return *this - s >= 0; }

int TKestrumString::operator-(const char* s) const
{
    // The const char* side becomes a wide text on _SysLocale.
    return TKestrumWideString(*this) - TKestrumWideString(s);
}

int TKestrumString::_Length() const
{
    return Ranges::length(Buf);
}

int TKestrumString::_Find(const TKestrumString& sub, bool skipTrailBytes) const
{
    int state = 0;  // 0 single byte, 1 lead byte, 2 trail byte
    // State steps through the bytes: after a lead byte the next byte is a trail byte and is
    // refused; without skipTrailBytes, state stays 0 and every position is accepted. Example with
    // a lead byte at 0: positions 0, 1, 2 give states 1, 2, 0. The state is right only if find
    // asks about positions in order, each once.
    return Ranges::find(Buf, _Length(), sub.Buf, sub._Length(), [&](int i) {
        if (skipTrailBytes)
            state = state == 1 ? 2 : (Locale->IsLeadByte(static_cast<unsigned char>(Buf[i])) ? 1 : 0);
        return state != 2;
    });
}

TKestrumWideString TKestrumString::_DoubleByteCharacter(int i) const
{
    // SubString gives a text on _SysLocale, so the two bytes are converted with _SysLocale's code
    // page, not this string's.
    if (Locale->ByteType(Buf, i) != 1 || Locale->ByteType(Buf, i + 1) != 2)
        return TKestrumWideString();
    return TKestrumWideString(SubString(i, 2));
}

void TKestrumString::_AssignBytes(const char* bytes, int length)
{
    Storage::assignUnits(*this, bytes, length);
}

TKestrumString TKestrumString::_OnSysLocale(const char* bytes, int length)
{
    // A default-constructed result is on _SysLocale, whatever the source's locale.
    TKestrumString result;
    result._AssignBytes(bytes, length);
    return result;
}

TKestrumString operator+(const char* text, const TKestrumString& s)
{
    TKestrumString result(text);
    // The locale of s is set before concatenating because operator+ keeps its left operand's
    // locale.
    result.SetLocale(s.Locale);
    return result + s;
}

int operator-(const char* text, const TKestrumString& s)
{
    // TKestrumWideString(text) is on _SysLocale, and the wide comparison uses the left side's
    // locale.
    return TKestrumWideString(text) - TKestrumWideString(s);
}

}  // namespace TKestrumFuncs
