#pragma once
// A reply awaited inside the handler that sends the request: packaging is
// switched off before the request is written, so the packet layer cannot take
// a quick reply into a package, and raw bytes are read; the reply's head is
// sought across reads, and the wait ends when the reply is complete or more
// than the deadline has passed since the request was written. The window
// does not repaint meanwhile.
#include "app/link/ReceiverFrames.h"

#include <cstdint>
#include <functional>
#include <string_view>

class TZelCustomCommDevice;

class PolledExchange {
public:
    // Whether the collected reply is complete, given the milliseconds passed
    // at the last look at the tick.
    using CompletionTest = std::function<bool(const ReceiverFrames::ReplyCollector& reply, std::uint32_t elapsedMs)>;

    PolledExchange(std::string_view head, CompletionTest complete, std::uint32_t deadlineMs);

    // Writes the request (throwing Exception when the device does not take
    // it whole) and waits for its reply. startTick and nowTick are the
    // caller's poll ticks, kept up to date while it waits. True when the reply
    // is complete; false when the deadline passed or the reply outgrew the
    // collect buffer before it was complete. Packaging switched off for the
    // wait is on again when it returns, on every path.
    bool Run(TZelCustomCommDevice& device, std::string_view request, std::uint32_t& startTick,
             std::uint32_t& nowTick);

    // The reply from its head on.
    const ReceiverFrames::ReplyCollector& Reply() const { return reply_; }

private:
    ReceiverFrames::ReplyCollector reply_;
    CompletionTest complete_;
    std::uint32_t deadlineMs_;
};
