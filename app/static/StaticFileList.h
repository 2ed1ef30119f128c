#pragma once
// The receiver's list of static data files, read page by page as FAT
// directory entries ("FM"), deleting files or the whole store ("FD"), and
// where the receiver stores new files ("FE").
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StaticFileList {

inline constexpr std::size_t kEntrySize = 32;
inline constexpr std::size_t kBaseNameSize = 8;
// A page holds 8 entries; a page this long asks for the next one.
inline constexpr std::size_t kFullPageLength = 256;
// The request carries the start index in one byte, so no page past this many
// entries can be asked for; the list shows no more.
inline constexpr unsigned kMostListedEntries = 256;
// Files that one delete request names at most.
inline constexpr int kMostFilesPerDelete = 29;
// The receiver refuses to delete while it logs in static mode.
inline constexpr std::uint8_t kStaticModeStatus = 2;
// A delete or format reply can be read once its status, the first data
// byte, has come: the length word and that byte behind the 4-byte head.
inline constexpr std::size_t kStatusBytesAfterHead = 3;

// One page from the entry count on (its low byte goes out).
AnsiString ListRequest(unsigned entryCount);
// Each base name goes out as its first 8 bytes, padded with NUL bytes.
AnsiString DeleteRequest(const std::vector<AnsiString>& baseNames);
AnsiString FormatRequest();
enum class Store { SdCard, InternalMemory };
AnsiString StoreRequest(Store store);

// The fields of a FAT directory entry that the list shows.
struct DirectoryEntry {
    AnsiString name;  // 8 name bytes, ".", 3 extension bytes: always 12 bytes
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t size = 0;
};
// The whole entries in bytes (a remainder shorter than an entry is left).
std::vector<DirectoryEntry> ReadEntries(std::string_view bytes);

// The size column: whole kilobytes and "k"; anything under 1024 bytes shows 1k.
std::string SizeText(std::uint32_t size);
// The creation column, e.g. "2012年5月3日14时7分" (no seconds).
std::string CreationText(std::uint16_t date, std::uint16_t time);
// The widest creation text an entry can give, by the width textWidth gives a
// text: each field at its widest value, so a column this wide shows any date.
std::string WidestCreationText(const std::function<int(const std::string&)>& textWidth);

// A reply frame found in a package: a delete/format status, or a page of
// the list with the entries that arrived whole.
struct DeleteReply {
    std::uint8_t status;
};
struct ListPage {
    std::uint16_t length;  // as the frame says
    std::vector<DirectoryEntry> entries;
    // Every entry the length word announces came whole.
    bool Whole() const { return entries.size() >= length / kEntrySize; }
};
// The frame starting at offset; nothing when the package ends before the
// fields that are read.
std::optional<DeleteReply> ReadDeleteReply(std::string_view package, std::size_t offset);
std::optional<ListPage> ReadListPage(std::string_view package, std::size_t offset);

}  // namespace StaticFileList
