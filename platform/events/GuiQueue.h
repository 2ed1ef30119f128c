#pragma once
// Hands calls to the thread that made a queue, in the order they were posted.
// It stands in for a hidden window that receives posted messages: worker
// threads post, the user-interface thread runs the calls.
#include <functional>
#include <memory>

namespace platform {

class GuiQueue {
public:
    using Call = std::function<void()>;

    virtual ~GuiQueue() = default;

    // Safe from any thread. The call runs later on the thread that made the
    // queue; calls still pending when the queue is destroyed never run.
    virtual void post(Call call) = 0;
};

using GuiQueueFactory = std::function<std::unique_ptr<GuiQueue>()>;

// A queue bound to the calling thread, made by the installed factory, or a
// PlainGuiQueue when none is installed.
std::unique_ptr<GuiQueue> makeGuiQueue();

// The windowed programs install their toolkit's queue once at start.
void installGuiQueueFactory(GuiQueueFactory factory);

}  // namespace platform
