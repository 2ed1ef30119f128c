#include "base/files/PathText.h"

#include <cstring>

namespace TBinFileFuncs {

namespace {

bool isSeparator(char byte)
{
    return byte == '\\' || byte == '/' || byte == ':';
}

// Calls visit(index, byte) for every byte of the text that is not the
// second byte of a double-byte character of its locale.
template <typename Visit>
void forEachCharacterStart(const TKestrumString& text, Visit visit)
{
    for (int i = 0; text.Buf[i] != '\0'; ++i) {
        visit(i, text.Buf[i]);
        if (text.Locale->IsLeadByte(static_cast<unsigned char>(text.Buf[i])) && text.Buf[i + 1] != '\0')
            ++i;
    }
}

// The index just past the last separator; 0 when there is none.
int afterLastSeparator(const TKestrumString& name)
{
    int start = 0;
    forEachCharacterStart(name, [&](int i, char byte) {
        if (isSeparator(byte))
            start = i + 1;
    });
    return start;
}

// The index of the last "." after the last separator; -1 when there is none.
int extensionDot(const TKestrumString& name)
{
    int dot = -1;
    forEachCharacterStart(name, [&](int i, char byte) {
        if (byte == '.')
            dot = i;
        else if (isSeparator(byte))
            dot = -1;
    });
    return dot;
}

}  // namespace

TKestrumString ToBackSlashes(TKestrumString path)
{
    return path.Replace("/", "\\", false);
}

TKestrumString ToUnixSlashes(TKestrumString path)
{
    return path.Replace("\\", "/", false);
}

TKestrumString AddBackSlash(TKestrumString path)
{
    const std::size_t length = std::strlen(path.Buf);
    if (length == 0 || isSeparator(path.Buf[length - 1]))
        return path;
    return path + "\\";
}

TKestrumString GetPathFromFullName(TKestrumString name)
{
    return name.Left(afterLastSeparator(name));
}

TKestrumString GetFileName(TKestrumString name)
{
    return name.SubString(afterLastSeparator(name), -1);
}

TKestrumString GetFullNameWithoutExt(TKestrumString name)
{
    const int dot = extensionDot(name);
    return dot < 0 ? name : name.Left(dot);
}

TKestrumString GetExtName(TKestrumString name)
{
    const int dot = extensionDot(name);
    return dot < 0 ? TKestrumString() : name.SubString(dot + 1, -1);
}

}  // namespace TBinFileFuncs
