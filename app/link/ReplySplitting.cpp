#include "app/link/ReplySplitting.h"

#include "app/link/ReceiverFrames.h"

#include <cstddef>

namespace ReplySplitting {

namespace {

constexpr std::string_view kFrameStart = "$$";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNmeaStart = "$G";

// The size of the "$$" frame the package begins with, 0 when it holds none.
std::size_t heldDollarFrameSize(std::string_view package)
{
    if (!package.starts_with(kFrameStart) || package.size() < ReceiverFrames::kDataOffset)
        return 0;
    const std::size_t size = ReceiverFrames::FrameSize(package);
    if (size > package.size() || !package.substr(0, size).ends_with(kLineEnd))
        return 0;
    return size;
}

// The size of the NMEA line the package begins with, CR LF included; 0 when
// it holds none. A sentence has one "$", its first byte.
std::size_t heldNmeaLineSize(std::string_view package)
{
    if (!package.starts_with(kNmeaStart))
        return 0;
    const std::size_t end = package.find_first_of("$\r\n", kNmeaStart.size());
    if (end == std::string_view::npos || !package.substr(end).starts_with(kLineEnd))
        return 0;
    return end + kLineEnd.size();
}

// The size of the radio frame the package begins with, by its length byte;
// 0 when it holds none.
std::size_t heldRadioFrameSize(std::string_view package)
{
    const std::size_t size = ReceiverFrames::RadioFrameSize(package);
    return size <= package.size() ? size : 0;
}

// A reply or line whose end its own bytes mark.
std::size_t heldMarkedSize(std::string_view package)
{
    if (const std::size_t size = heldDollarFrameSize(package))
        return size;
    return heldNmeaLineSize(package);
}

std::size_t heldFrameSize(std::string_view package)
{
    if (const std::size_t size = heldMarkedSize(package))
        return size;
    return heldRadioFrameSize(package);
}

// Whether what stands behind a radio frame begins a reply of its own: a
// whole frame or line, or a "$$" head, which every other reply of the
// receiver has (an upgrade's answer is no "$$" frame of the usual shape).
bool beginsAReply(std::string_view behind)
{
    return behind.empty() || behind.starts_with(kFrameStart) || heldFrameSize(behind) != 0;
}

std::size_t wholeReplySize(std::string_view package)
{
    if (const std::size_t size = heldMarkedSize(package))
        return size;
    const std::size_t size = heldRadioFrameSize(package);
    return size != 0 && beginsAReply(package.substr(size)) ? size : 0;
}

}  // namespace

std::vector<std::string_view> SplitReplies(std::string_view package)
{
    std::vector<std::string_view> pieces;
    while (const std::size_t size = wholeReplySize(package)) {
        pieces.push_back(package.substr(0, size));
        package.remove_prefix(size);
    }
    if (!package.empty())
        pieces.push_back(package);
    return pieces;
}

bool IsWholeReply(std::string_view piece)
{
    return !piece.empty() && wholeReplySize(piece) == piece.size();
}

bool IsNmeaLine(std::string_view piece)
{
    return !piece.empty() && heldNmeaLineSize(piece) == piece.size();
}

}  // namespace ReplySplitting
