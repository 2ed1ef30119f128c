#pragma once
// Filling the fixed-width fields of a record the tool sends: texts are
// copied byte by byte, cut at the field's width, and the rest of the field
// keeps the record's 0x00 padding (a text that fills its field has no
// terminator).
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace FieldWriters {

// Writes text into data[offset, offset + width); data must reach that far.
void PutText(AnsiString& data, std::size_t offset, std::size_t width, std::string_view text);
void PutByte(AnsiString& data, std::size_t offset, std::uint8_t byte);
// High byte first.
void PutBigEndian16(AnsiString& data, std::size_t offset, std::uint16_t value);

// The text without the blanks and control characters around it, as the
// class library's Trim takes them off.
std::string_view Trimmed(std::string_view text);

}  // namespace FieldWriters
