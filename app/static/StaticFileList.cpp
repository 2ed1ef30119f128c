/*
 * Builds the receiver's file-list request frames and reads its replies. A list request asks for
 * one page from a start index; a delete request carries 8-byte base names, and a format is the
 * same "FD" command with no data. Replies are found at an offset in a received package. Directory
 * entries are cut from 32-byte FAT records, and their little-endian time, date and size fields
 * become the size and creation column texts.
 */
#include "app/static/StaticFileList.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>

namespace StaticFileList {

namespace {

constexpr std::size_t kEntriesPerPage = 8;
using ReceiverFrames::kDataOffset;

// Little-endian fields of a directory entry.
constexpr std::size_t kNameOffset = 0;
// The extension follows the 8 name bytes; the FAT creation time, creation date and file size sit
// at offsets 14, 16 and 28.
constexpr std::size_t kExtensionOffset = 8;
constexpr std::size_t kExtensionSize = 3;
constexpr std::size_t kTimeOffset = 14;
constexpr std::size_t kDateOffset = 16;
constexpr std::size_t kSizeOffset = 28;

unsigned byteAt(std::string_view bytes, std::size_t offset)
{
    // The cast through unsigned char keeps bytes above 0x7F from sign-extending.
    return static_cast<unsigned char>(bytes[offset]);
}

// The date's year field counts from this year.
constexpr unsigned kFirstYear = 1980;

// Of the values 0 .. count - 1 of a date or time field, written as first plus
// the value, the one whose number is widest. The fields stand side by side
// in the text, so the widest of each makes the widest text.
unsigned widestFieldValue(unsigned count, unsigned first, const std::function<int(const std::string&)>& textWidth)
{
    // Only a strictly wider text replaces the current one, so on a tie the lowest value stays,
    // e.g. "10" among months 0 to 15 when digits are equally wide.
    unsigned widest = 0;
    for (unsigned value = 1; value < count; ++value)
        if (textWidth(std::to_string(first + value)) > textWidth(std::to_string(first + widest)))
            widest = value;
    return widest;
}

std::uint16_t word(std::string_view bytes, std::size_t offset)
{
    // Low byte first: the bytes 0x34 and 0x12 give 0x1234.
    return static_cast<std::uint16_t>(byteAt(bytes, offset) | byteAt(bytes, offset + 1) << 8);
}

std::uint32_t longWord(std::string_view bytes, std::size_t offset)
{
    return word(bytes, offset) | static_cast<std::uint32_t>(word(bytes, offset + 2)) << 16;
}

}  // namespace

AnsiString ListRequest(unsigned entryCount)
{
    // The page size, the start index's low byte and a zero byte; a start index of 300 goes out as
    // 44.
    const char data[] = {static_cast<char>(kEntriesPerPage), static_cast<char>(entryCount & 0xFF), 0};
    return ReceiverFrames::BuildFrame("FM", {data, sizeof data});
}

AnsiString DeleteRequest(const std::vector<AnsiString>& baseNames)
{
    AnsiString data;
    for (const AnsiString& name : baseNames) {
        AnsiString field = name.substr(0, kBaseNameSize);
        // A name longer than 8 bytes is cut; "ABC" goes out as ABC and five NUL bytes.
        field.resize(kBaseNameSize, '\0');
        data += field;
    }
    return ReceiverFrames::BuildFrame("FD", data);
}

AnsiString FormatRequest()
{
    return ReceiverFrames::BuildFrame("FD", "");
}

AnsiString StoreRequest(Store store)
{
    return ReceiverFrames::BuildFrame("FE", std::string(1, store == Store::SdCard ? '\x01' : '\x00'));
}

std::vector<DirectoryEntry> ReadEntries(std::string_view bytes)
{
    std::vector<DirectoryEntry> entries;
    // A tail shorter than 32 bytes is skipped: 70 bytes give 2 entries.
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
        const std::string_view entry = bytes.substr(at, kEntrySize);
        AnsiString name(entry.substr(kNameOffset, kBaseNameSize));
        name += '.';
        name += entry.substr(kExtensionOffset, kExtensionSize);
        entries.push_back({name, word(entry, kTimeOffset), word(entry, kDateOffset), longWord(entry, kSizeOffset)});
    }
    return entries;
}

std::string SizeText(std::uint32_t size)
{
    // Integer division truncates: 1500 bytes show 1k, 2048 show 2k.
    return std::to_string(size >= 1024 ? size / 1024 : 1) + "k";
}

std::string CreationText(std::uint16_t date, std::uint16_t time)
{
    // FAT packing: year in 7 bits from 1980, month in 4, day in 5; hour in 5, minute in 6, seconds
    // not shown. The date 0x40A3 and time 0x70E0 give 2012年5月3日14时7分.
    const unsigned year = (date >> 9) + kFirstYear;
    const unsigned month = (date >> 5) & 0x0F;
    const unsigned day = date & 0x1F;
    const unsigned hour = time >> 11;
    const unsigned minute = (time >> 5) & 0x3F;
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日"
           + std::to_string(hour) + "时" + std::to_string(minute) + "分";
}

std::string WidestCreationText(const std::function<int(const std::string&)>& textWidth)
{
    // The bit widths bound each field's values; the widest ones are packed back so CreationText
    // lays them out exactly like a real entry.
    const unsigned year = widestFieldValue(1u << 7, kFirstYear, textWidth);
    const unsigned month = widestFieldValue(1u << 4, 0, textWidth);
    const unsigned day = widestFieldValue(1u << 5, 0, textWidth);
    const unsigned hour = widestFieldValue(1u << 5, 0, textWidth);
    const unsigned minute = widestFieldValue(1u << 6, 0, textWidth);
    return CreationText(static_cast<std::uint16_t>(year << 9 | month << 5 | day),
                        static_cast<std::uint16_t>(hour << 11 | minute << 5));
}

std::optional<DeleteReply> ReadDeleteReply(std::string_view package, std::size_t offset)
{
    // Clamping the offset keeps substr from throwing; an offset past the end leaves an empty frame
    // that fails the prefix test.
    const std::string_view frame = package.substr(std::min(offset, package.size()));
    if (!frame.starts_with("$$FD") || frame.size() <= kDataOffset)
        return std::nullopt;
    return DeleteReply{static_cast<std::uint8_t>(frame[kDataOffset])};
}

std::optional<ListPage> ReadListPage(std::string_view package, std::size_t offset)
{
    const std::string_view frame = package.substr(std::min(offset, package.size()));
    // Unlike a delete reply, a page needs no data byte: substr then keeps only what arrived, and
    // Whole() tells a short page.
    if (!frame.starts_with("$$FM") || frame.size() < kDataOffset)
        return std::nullopt;
    const std::uint16_t length = ReceiverFrames::DataLength(frame);
    const std::string_view arrived = frame.substr(kDataOffset, length);
    return ListPage{length, ReadEntries(arrived)};
}

}  // namespace StaticFileList
