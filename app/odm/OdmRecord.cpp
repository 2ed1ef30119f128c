/*
 * Builds and parses the receiver's WV record at fixed offsets: the mark at 0-4, the model key at
 * 5-12, the brand at 13-32 and the model code at 33-42. BuildWrite fills a zeroed buffer and
 * writes each text into its own field. Read takes a field from each of those offsets. SplitPreset
 * turns a settings-file preset into its brand and model code.
 */
#include "app/odm/OdmRecord.h"

#include "app/link/FieldWriters.h"
#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"

using IdentificationReplies::TextField;

namespace OdmRecord {

namespace {

constexpr std::size_t kMarkWidth = 5;
constexpr std::size_t kModelKey = 5, kModelKeyWidth = 8;
constexpr std::size_t kBrand = 13, kBrandWidth = 20;
constexpr std::size_t kModelCode = 33, kModelCodeWidth = 10;
constexpr std::size_t kShortLength = 33;
constexpr std::size_t kExtendedLength = 43;

}  // namespace

AnsiString BuildWrite(std::string_view modelKey, std::string_view brand, std::string_view modelCode,
                      bool extended)
{
    // The buffer starts zeroed, so bytes that no field or mark covers stay zero in the frame.
    AnsiString data(extended ? kExtendedLength : kShortLength, '\0');
    data.replace(0, kMarkWidth, kMarkWidth, '\xFF');
    FieldWriters::PutText(data, kModelKey, kModelKeyWidth, modelKey);
    FieldWriters::PutText(data, kBrand, kBrandWidth, brand);
    if (extended)
        FieldWriters::PutText(data, kModelCode, kModelCodeWidth, modelCode);
    return ReceiverFrames::BuildFrame("WV", data);
}

std::optional<Record> Read(std::string_view data, bool extendedKnown)
{
    // A 43-byte reply is refused when the release does not know the extended record, just as any
    // length other than 33 is.
    const bool extended = extendedKnown && data.size() == kExtendedLength;
    if (data.size() != kShortLength && !extended)
        return std::nullopt;
    Record record{TextField(data, kModelKey, kModelKeyWidth), TextField(data, kBrand, kBrandWidth), {}};
    if (extended)
        record.modelCode = TextField(data, kModelCode, kModelCodeWidth);
    return record;
}

// Splits only at the first comma: "ABC,X1,2" gives {"ABC", "X1,2"}, and "X1" gives {"", "X1"}.
std::pair<AnsiString, AnsiString> SplitPreset(std::string_view value)
{
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos)
        return {AnsiString(), AnsiString(value)};
    return {AnsiString(value.substr(0, comma)), AnsiString(value.substr(comma + 1))};
}

}  // namespace OdmRecord
