#include "app/link/ReplySplitting.h"

#include "app/link/ReceiverFrames.h"
#include "app/radio/RadioFrames.h"

#include <cstddef>

namespace ReplySplitting {

namespace {

constexpr std::string_view kFrameStart = "$$";
constexpr std::string_view kFrameEnd = "\r\n";
// What follows a frame's data: the checksum byte and CR LF.
constexpr std::size_t kFrameTrailerSize = 1 + kFrameEnd.size();
// The radio frame's start byte and the length byte that counts the rest.
constexpr std::size_t kRadioHeadSize = 2;

// The size of the "$$" frame the package begins with, 0 when it holds none.
std::size_t heldDollarFrameSize(std::string_view package)
{
    if (!package.starts_with(kFrameStart) || package.size() < ReceiverFrames::kDataOffset)
        return 0;
    const std::size_t size = ReceiverFrames::kDataOffset + ReceiverFrames::DataLength(package) + kFrameTrailerSize;
    if (size > package.size() || !package.substr(0, size).ends_with(kFrameEnd))
        return 0;
    return size;
}

// The size of the radio frame the package begins with, by its length byte;
// 0 when it holds none.
std::size_t heldRadioFrameSize(std::string_view package)
{
    if (package.size() < kRadioHeadSize || static_cast<unsigned char>(package[0]) != RadioFrames::kStart)
        return 0;
    const std::size_t counted = static_cast<unsigned char>(package[1]);
    const std::size_t size = kRadioHeadSize + counted;
    return counted != 0 && size <= package.size() ? size : 0;
}

std::size_t heldFrameSize(std::string_view package)
{
    if (const std::size_t size = heldDollarFrameSize(package))
        return size;
    return heldRadioFrameSize(package);
}

std::size_t wholeReplySize(std::string_view package)
{
    if (const std::size_t size = heldDollarFrameSize(package))
        return size;
    const std::size_t size = heldRadioFrameSize(package);
    const std::string_view behind = package.substr(size);
    return size != 0 && (behind.empty() || heldFrameSize(behind) != 0) ? size : 0;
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

}  // namespace ReplySplitting
