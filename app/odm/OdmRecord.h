#pragma once
// The receiver's ODM record (type WV): five 0xFF bytes, the model key (8
// bytes), the brand (20) and, in the extended record, the model code (10).
// Texts are GBK bytes, cut at their field's width when sent.
#include "platform/text/AnsiString.h"

#include <optional>
#include <string_view>
#include <utility>

namespace OdmRecord {

// The write frame: the extended record (length 43) or the short one (33).
AnsiString BuildWrite(std::string_view modelKey, std::string_view brand, std::string_view modelCode,
                      bool extended);

struct Record {
    AnsiString modelKey;
    AnsiString brand;
    std::optional<AnsiString> modelCode;  // extended record only
};
// The record a "$$WV" reply's data carries: 33 bytes, or 43 when the
// extended record is known; none for other lengths.
std::optional<Record> Read(std::string_view data, bool extendedKnown);

// A preset of the settings file, "brand,model code": split at its first
// comma; without a comma the whole value is the model code.
std::pair<AnsiString, AnsiString> SplitPreset(std::string_view value);

}  // namespace OdmRecord
