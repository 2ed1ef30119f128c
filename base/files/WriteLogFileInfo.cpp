/*
 * Appends printf-formatted text to a file through TBinFile, formatting first into a buffer of
 * exact size so text of any length is written.
 */
#include "base/files/WriteLogFileInfo.h"

#include "base/files/TBinFile.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace TBinFileFuncs {

namespace {

// The formatted text, NUL-terminated; false for a format vsnprintf rejects.
bool formatText(std::vector<char>& text, const char* format, va_list args)
{
    va_list measuring;
    // The copy is used for measuring because vsnprintf consumes the list, and the second call
    // needs the original intact.
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0)
        return false;
    // One byte more for the NUL that vsnprintf writes.
    text.resize(std::size_t(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return true;
}

}  // namespace

bool WriteLogFileInfo(TKestrumFuncs::TKestrumString fileName, const char* format, ...)
{
    if (!format)
        return false;
    std::vector<char> text;
    va_list args;
    va_start(args, format);
    const bool formatted = formatText(text, format, args);
    va_end(args);
    if (!formatted)
        return false;
    try {
        TKestrumFuncs::TBinFile file(0, 0);
        file.fSetFileName(fileName);
        file.fSetOpenMode(TKestrumFuncs::TBinFile::omCreateWhenMissing);
        file.Open();
        // Moves to the end before writing, so earlier contents stay.
        file.Seek(0, 2);
        // The length leaves out the NUL.
        const unsigned length = unsigned(text.size() - 1);
        return file.Write(text.data(), length) == length;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace TBinFileFuncs
