/*
 * Pure helpers for a static file download: building "Ft" requests with ReceiverFrames::BuildFrame,
 * sorting a reply's data into status or file bytes, turning a grid drag into a name selection,
 * reading size texts and checking disk space, progress, and the local name and folder. None of
 * them keeps state; the session and the window hold it.
 */
#include "app/static/StaticDownload.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>
#include <limits>

namespace StaticDownload {

namespace {

// Data beyond 8 bytes is cut off by TransferRequest, the length of a base name.
constexpr std::size_t kMostRequestData = 8;
// "$$", type, length word before the data; checksum and CR LF after it.
constexpr std::size_t kFrameOverhead = 9;

enum Status : std::uint8_t { kAccepted = 0, kError = 1, kOtherError = 2, kEnd = 3 };

}  // namespace

AnsiString TransferRequest(std::string_view data)
{
    return ReceiverFrames::BuildFrame("Ft", data.substr(0, kMostRequestData));
}

AnsiString NextBlockRequest()
{
    return TransferRequest("");
}

// The sum is taken in size_t, so a length of 65535 cannot wrap. For example, 4087 data bytes give
// 4096 and fit; 4088 do not.
bool ReplyFits(std::uint16_t dataLength)
{
    return dataLength + kFrameOverhead <= kReplyBufferSize;
}

// A one-byte reply of 0x03 means End, unless lastByteDue is true: then it is FileData. A single
// byte 0x07 is always FileData.
ReplyMeaning MeaningOf(std::string_view data, bool lastByteDue)
{
    if (data.empty())
        return ReplyMeaning::Nothing;
    if (data.size() >= 2 || lastByteDue)
        return ReplyMeaning::FileData;
    switch (static_cast<std::uint8_t>(data[0])) {
    case kAccepted:
        return ReplyMeaning::Accepted;
    case kError:
    case kOtherError:
        return ReplyMeaning::Refused;
    case kEnd:
        return ReplyMeaning::End;
    default:
        return ReplyMeaning::FileData;
    }
}

// Row 0 becomes 1, and a negative row becomes rowCount. With rowCount 10, dragging from row 3 to
// -1 spans rows 3-10; row 10 is past the grid, so its name is empty and the selection stays
// invalid.
Selection SelectRows(int downRow, int upRow, int rowCount, const std::function<AnsiString(int row)>& nameAt)
{
    const auto onGrid = [rowCount](int row) { return row == 0 ? 1 : row < 0 ? rowCount : row; };
    downRow = onGrid(downRow);
    upRow = onGrid(upRow);
    Selection selection;
    for (int row = std::min(downRow, upRow); row <= std::max(downRow, upRow); ++row) {
        const AnsiString name = nameAt(row);
        if (name.empty())
            return selection;
        // A long range is cut to the list's size; it names several files
        // all the same and is refused as such.
        selection.nameList += name.substr(0, kNameListCapacity - std::min(kNameListCapacity, selection.nameList.size()));
    }
    selection.valid = true;
    if (downRow >= upRow)
        selection.nameRow = downRow;
    return selection;
}

bool NamesOneFile(const Selection& selection)
{
    return selection.valid && selection.nameList.size() <= kNameSize;
}

// Overflow is tested before each step, so the result saturates rather than wraps. "1.5M" gives 15.
std::uint64_t ExpectedKilobytes(std::string_view sizeText)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t kilobytes = 0;
    for (char c : sizeText) {
        if (c < '0' || c > '9')
            continue;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (kilobytes > (most - digit) / 10)
            return most;
        kilobytes = kilobytes * 10 + digit;
    }
    return kilobytes;
}

bool EnoughSpace(std::uint64_t expectedKilobytes, std::uint64_t freeBytes)
{
    // The test counts 1000 bytes to the kilobyte; written so it cannot overflow.
    return expectedKilobytes <= freeBytes / 1000;
}

// With no size known, any byte counts as done. 1500 of 4000 gives 37.5, truncated to 37; more
// bytes than the size give 100.
int ProgressPercent(std::uint64_t bytesReceived, std::uint64_t size)
{
    if (size == 0)
        return bytesReceived > 0 ? 100 : 0;
    const long double share = static_cast<long double>(bytesReceived) / size * 100;
    return static_cast<int>(std::min<long double>(share, 100));
}

// The delimiter view holds two bytes, so the NUL is searched for too. "AB/CD" keeps "AB"; "/X"
// keeps nothing and is refused.
std::optional<std::string> LocalFileName(std::string_view name)
{
    const std::string_view kept = name.substr(0, name.find_first_of(std::string_view("/\0", 2)));
    if (kept.empty() || kept == "." || kept == "..")
        return std::nullopt;
    return std::string(kept);
}

std::string FolderOf(std::string_view path)
{
    // Only '/' counts as a separator: "dir/x.dat" gives "dir/", and "x.dat" gives "".
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace StaticDownload
