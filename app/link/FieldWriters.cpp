/*
 * Writes fixed-width fields into a record buffer in place, and trims blanks from a text. Nothing
 * here grows data or checks offsets; the caller must size the buffer.
 */
#include "app/link/FieldWriters.h"

#include <algorithm>

namespace FieldWriters {

void PutText(AnsiString& data, std::size_t offset, std::size_t width, std::string_view text)
{
    // A text longer than width is cut; a shorter one writes only its own bytes, leaving the rest
    // of the field as it was.
    const std::string_view cut = text.substr(0, width);
    std::copy(cut.begin(), cut.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutByte(AnsiString& data, std::size_t offset, std::uint8_t byte)
{
    data[offset] = static_cast<char>(byte);
}

void PutBigEndian16(AnsiString& data, std::size_t offset, std::uint16_t value)
{
    PutByte(data, offset, static_cast<std::uint8_t>(value >> 8));
    PutByte(data, offset + 1, static_cast<std::uint8_t>(value & 0xFF));
}

std::string_view Trimmed(std::string_view text)
{
    // Every byte up to 0x20, control characters included, counts as blank; bytes above 0x7F are
    // kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace FieldWriters
