#pragma once
// The GUI-thread queue without a toolkit: calls posted to the queues a thread
// made wait in that thread's mailbox until the thread runs them with
// runPosted(), as a message loop would.
#include "platform/events/GuiQueue.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

class PlainGuiQueue : public GuiQueue {
public:
    PlainGuiQueue();
    ~PlainGuiQueue() override;
    PlainGuiQueue(const PlainGuiQueue&) = delete;
    PlainGuiQueue& operator=(const PlainGuiQueue&) = delete;

    void post(Call call) override;

    // Runs, on the calling thread, every call pending for the queues that
    // this thread made, waiting up to `wait` for the first. Returns the count.
    static int runPosted(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    class Mailbox;

private:
    std::shared_ptr<Mailbox> mailbox_;
    std::uint64_t id_;
};

}  // namespace platform
