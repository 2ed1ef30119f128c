#include "base/text/TKestrumString.h"

#include "platform/CaseMapping.h"
#include "platform/WideConversion.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace TKestrumFuncs {
namespace {

bool isTrimByte(char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

int firstKeptByte(const char* text, int length)
{
    int first = 0;
    while (first < length && isTrimByte(text[first]))
        ++first;
    return first;
}

// The end of the text without its trailing trim bytes, never before first.
int endOfKeptBytes(const char* text, int first, int length)
{
    int end = length;
    while (end > first && isTrimByte(text[end - 1]))
        --end;
    return end;
}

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
    const int size = n >= 2 ? n : 1;
    if (size == BufSize)
        return;
    char* fresh = new char[std::size_t(size)];
    delete[] Buf;
    Buf = fresh;
    BufSize = size;
}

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

void TKestrumString::Assign(const TKestrumString& s)
{
    if (&s == this)
        return;
    SetLocale(s.Locale);
    Assign(s.Buf);
}

void TKestrumString::SetLocale(const TStringLocale* loc)
{
    if (!loc || loc == &_SysLocale) {
        if (Locale != &_SysLocale)
            delete Locale;
        Locale = &_SysLocale;
    } else if (Locale == &_SysLocale) {
        Locale = new TStringLocale(*loc);
    } else {
        *Locale = *loc;
    }
}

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
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measuring);
    va_end(measuring);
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
    TKestrumString rest(*this);
    TKestrumString result;
    const int oldLength = old._Length();
    if (oldLength == 0)
        return result;
    const TKestrumString key = ignoreCase ? old.UpperCase() : old;
    while (rest._Length() > 0) {
        const int pos = ignoreCase ? rest.UpperCase().AnsiPos(key) : rest.AnsiPos(old);
        if (pos < 0) {
            result += rest;
            rest.Clear();
        } else {
            result += rest.Left(pos) + repl;
            rest = rest.SubString(pos + oldLength, -1);
            rest.SetLocale(Locale);  // later matches skip trail bytes too
        }
    }
    return result;
}

TKestrumString TKestrumString::Left(int n) const
{
    const int length = _Length();
    return _OnSysLocale(Buf, n < 0 ? 0 : (n < length ? n : length));
}

TKestrumString TKestrumString::Right(int n) const
{
    const int length = _Length();
    const int count = n < 0 ? 0 : (n < length ? n : length);
    return _OnSysLocale(Buf + length - count, count);
}

TKestrumString TKestrumString::SubString(int pos, int count) const
{
    const int rest = _Length() - pos;
    if (pos < 0 || rest < 0)
        return TKestrumString();
    // A count beyond the rest takes the rest, in a buffer of its size: sizing
    // by the count would let a huge count overflow or allocate for nothing.
    return _OnSysLocale(Buf + pos, count < 0 || count > rest ? rest : count);
}

TKestrumString TKestrumString::Trim() const
{
    const int first = firstKeptByte(Buf, _Length());
    return _OnSysLocale(Buf + first, endOfKeptBytes(Buf, first, _Length()) - first);
}

TKestrumString TKestrumString::TrimLeft() const
{
    const int first = firstKeptByte(Buf, _Length());
    return _OnSysLocale(Buf + first, _Length() - first);
}

TKestrumString TKestrumString::TrimRight() const
{
    return _OnSysLocale(Buf, endOfKeptBytes(Buf, 0, _Length()));
}

TKestrumString TKestrumString::operator+(const TKestrumString& s) const
{
    const int length = _Length();
    const int otherLength = s._Length();
    TKestrumString result;
    result.SetLocale(Locale);
    result.AllocBuf(length + otherLength + 1);
    std::memcpy(result.Buf, Buf, std::size_t(length));
    std::memcpy(result.Buf + length, s.Buf, std::size_t(otherLength) + 1);
    return result;
}

int TKestrumString::_Length() const
{
    return int(std::strlen(Buf));
}

int TKestrumString::_Find(const TKestrumString& sub, bool skipTrailBytes) const
{
    const int length = _Length();
    const int subLength = sub._Length();
    int state = 0;  // 0 single byte, 1 lead byte, 2 trail byte
    for (int i = 0; i <= length - subLength; ++i) {
        if (skipTrailBytes)
            state = state == 1 ? 2 : (Locale->IsLeadByte(static_cast<unsigned char>(Buf[i])) ? 1 : 0);
        if (state != 2 && std::memcmp(Buf + i, sub.Buf, std::size_t(subLength)) == 0)
            return i;
    }
    return -1;
}

void TKestrumString::_AssignBytes(const char* bytes, int length)
{
    // Bytes from this string's own buffer would be freed by the resize.
    if (bytes >= Buf && bytes < Buf + BufSize) {
        const std::string copy(bytes, std::size_t(length));
        _AssignBytes(copy.c_str(), length);
        return;
    }
    AllocBuf(length + 1);
    std::memmove(Buf, bytes, std::size_t(length));
    Buf[length] = '\0';
}

TKestrumString TKestrumString::_OnSysLocale(const char* bytes, int length)
{
    TKestrumString result;
    result._AssignBytes(bytes, length);
    return result;
}

TKestrumString operator+(const char* text, const TKestrumString& s)
{
    TKestrumString result(text);
    result.SetLocale(s.Locale);
    return result + s;
}

}  // namespace TKestrumFuncs
