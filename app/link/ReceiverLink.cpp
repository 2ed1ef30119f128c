#include "app/link/ReceiverLink.h"

#include "comm/TZelCustomCommDevice.h"
#include "platform/text/Exception.h"
#include "platform/text/TextCodec.h"

namespace ReceiverLink {

void WriteWhole(TZelCustomCommDevice& device, std::string_view bytes)
{
    const long written = device.Write(bytes.data(), static_cast<long>(bytes.size()));
    if (written != static_cast<long>(bytes.size()))
        throw Exception(platform::gbk("命令未能完整写入串口，请检查串口后重试！"));
}

}  // namespace ReceiverLink
