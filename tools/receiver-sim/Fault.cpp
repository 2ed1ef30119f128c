/*
 * Turns a handler's reply into the timed writes that carry it, with the requested fault applied in
 * a fixed order: checksum, truncation, added bytes, split.
 */
#include "tools/receiver-sim/Fault.h"

#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/WireFrames.h"

#include <algorithm>

namespace receiver_sim {

std::vector<TimedWrite> faultedWrites(std::string reply, const Fault& fault)
{
    if (fault.silent || reply.empty())
        return {};
    if (fault.wrongChecksum) {
        // XOR with 0x5A always changes the byte; npos leaves the reply as it was.
        const std::size_t at = reply[0] == kRadioFrameStart ? radioChecksumOffset(reply) : checksumOffset(reply);
        if (at != std::string::npos)
            reply[at] = static_cast<char>(reply[at] ^ 0x5A);
    }
    // Truncation comes before the garbage and trailing bytes are added, so those are always sent
    // whole.
    if (fault.truncateTo)
        reply.resize(std::min(reply.size(), *fault.truncateTo));
    std::string bytes = fault.leadingGarbage + reply + fault.trailing;
    // For example, 10 bytes split at 4 go out as 4 bytes after delay, then 6 after splitPause.
    if (fault.splitAt == 0 || fault.splitAt >= bytes.size())
        return {{fault.delay, std::move(bytes)}};
    return {{fault.delay, bytes.substr(0, fault.splitAt)}, {fault.splitPause, bytes.substr(fault.splitAt)}};
}

}  // namespace receiver_sim
