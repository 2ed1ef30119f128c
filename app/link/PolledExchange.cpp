/*
 * Runs one request and its reply by polling raw reads. The guard keeps packaging off for the whole
 * call. The request is written, and each read is fed to the collector. The loop ends when the
 * completion test passes, the collector overflows or the deadline passes.
 */
#include "app/link/PolledExchange.h"

#include "app/link/PackagingOffWhileWaiting.h"
#include "app/link/ReceiverLink.h"
#include "comm/TZelCustomCommDevice.h"
#include "platform/system/Tick.h"

#include <algorithm>

PolledExchange::PolledExchange(std::string_view head, CompletionTest complete, std::uint32_t deadlineMs)
    : reply_(head), complete_(std::move(complete)), deadlineMs_(deadlineMs)
{
}

bool PolledExchange::Run(TZelCustomCommDevice& device, std::string_view request, std::uint32_t& startTick,
                         std::uint32_t& nowTick)
{
    // The guard is built before the write, so a quick reply cannot be taken into a package. Its
    // destructor turns packaging back on even when WriteWhole throws.
    const PackagingOffWhileWaiting packagingOff(device);
    ReceiverLink::WriteWhole(device, request);
    startTick = nowTick = platform::tickCount();
    char buffer[ReceiverFrames::kPollReadSize];
    for (;;) {
        const long count = device.Read(buffer, static_cast<long>(sizeof buffer));
        if (count > 0)
            reply_.Feed({buffer, std::min(static_cast<std::size_t>(count), sizeof buffer)});
        // A read that completes the reply may also fill the collect buffer:
        // the reply counts.
        if (complete_(reply_, nowTick - startTick))
            return true;
        if (reply_.Overflowed())
            return false;
        nowTick = platform::tickCount();
        if (ReceiverFrames::PollDeadlinePassed(startTick, nowTick, deadlineMs_))
            return false;
    }
}
