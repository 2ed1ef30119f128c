#pragma once
// Downloading one static data file: the file is asked for by its base name
// and then block by block ("Ft"); what the user selected in the file grid;
// where the file goes and whether it fits there.
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace StaticDownload {

// A reply frame must fit this buffer whole (head, data, checksum, CR LF).
inline constexpr std::size_t kReplyBufferSize = 4096;
// Names the grid holds, joined without separators, fit this list.
inline constexpr std::size_t kNameListCapacity = 256;
// One name cell: 8 name bytes, ".", 3 extension bytes.
inline constexpr std::size_t kNameSize = 12;
inline constexpr std::size_t kBaseNameSize = 8;

// "$$Ft" with at most 8 bytes of data; with none it asks for the next block.
AnsiString TransferRequest(std::string_view data);
AnsiString NextBlockRequest();

// True when a reply of this data length fits the reply buffer whole.
bool ReplyFits(std::uint16_t dataLength);

// What a transfer reply means, by its data.
enum class ReplyMeaning {
    Nothing,   // no data
    Accepted,  // status 0: the transfer begins
    Refused,   // status 1 or 2: the receiver reports an error
    End,       // status 3: the end of the file
    FileData,  // two or more bytes, one byte above 3, or the last byte
};
// A one-byte reply is a status, unless the file lacks exactly one byte: then
// it is that byte, whatever its value.
ReplyMeaning MeaningOf(std::string_view data, bool lastByteDue);

// The grid selection between the rows under the pointer when the button
// went down and up. nameAt gives a row's name cell as the bytes sent (empty
// for a row without a file, or one past the grid).
struct Selection {
    AnsiString nameList;          // at most kNameListCapacity bytes
    bool valid = false;           // every row of the range holds a name
    // The mouse-down row (on the grid), which names the file and its size;
    // none when the range was dragged downwards.
    std::optional<int> nameRow;
};
Selection SelectRows(int downRow, int upRow, int rowCount, const std::function<AnsiString(int row)>& nameAt);
// A download names exactly one file.
bool NamesOneFile(const Selection& selection);

// The kilobytes of a size text: all its decimal digits read as one number
// ("123k" gives 123); too many digits give the largest value.
std::uint64_t ExpectedKilobytes(std::string_view sizeText);
bool EnoughSpace(std::uint64_t expectedKilobytes, std::uint64_t freeBytes);
// Whole per cent of the file's size in bytes received, 0-100.
int ProgressPercent(std::uint64_t bytesReceived, std::uint64_t size);

// The receiver's name as a file name here: cut at the first byte that cannot
// stand in one ('/', NUL). Nothing when no name is left or it would name the
// folder itself or its parent.
std::optional<std::string> LocalFileName(std::string_view name);
// The folder part of a path, up to and including its last '/'; empty when
// it has none.
std::string FolderOf(std::string_view path);

}  // namespace StaticDownload
