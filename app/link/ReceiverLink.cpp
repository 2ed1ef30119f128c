/*
 * Writes requests to the device in one piece and drains its waiting packages, cutting each one
 * into replies before handing them on.
 */
#include "app/link/ReceiverLink.h"

#include "app/link/ReplySplitting.h"
#include "comm/TZelCustomCommDevice.h"
#include "platform/text/Exception.h"
#include "platform/text/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ReceiverLink {

namespace {

// The serial component's package size: one read takes a whole package.
constexpr std::uint32_t kPackageSize = 4096;

}  // namespace

void WriteWhole(TZelCustomCommDevice& device, std::string_view bytes)
{
    const long written = device.Write(bytes.data(), static_cast<long>(bytes.size()));
    if (written != static_cast<long>(bytes.size()))
        throw Exception(platform::gbk("命令未能完整写入串口，请检查串口后重试！"));
}

void TakeRepliesWaiting(TZelCustomCommDevice& device, const std::function<void(std::string_view reply)>& take)
{
    std::array<char, kPackageSize> buffer;
    // Loops until ReadPackage returns 0. The min keeps a count larger than the buffer from making
    // the viewed pieces reach past it.
    while (const std::uint32_t count = std::min(device.ReadPackage(buffer.data(), kPackageSize), kPackageSize))
        for (std::string_view reply : ReplySplitting::SplitReplies({buffer.data(), count}))
            take(reply);
}

}  // namespace ReceiverLink
