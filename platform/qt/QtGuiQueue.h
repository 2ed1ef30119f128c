#pragma once
// The GUI-thread queue on Qt: a call posted from any thread runs as a queued
// call on the thread that made the queue, through that thread's event loop.
#include "platform/events/GuiQueue.h"

#include <memory>

class QObject;

namespace platform {

class QtGuiQueue : public GuiQueue {
public:
    QtGuiQueue();
    ~QtGuiQueue() override;
    QtGuiQueue(const QtGuiQueue&) = delete;
    QtGuiQueue& operator=(const QtGuiQueue&) = delete;

    void post(Call call) override;

private:
    // Destroying the receiver drops the calls still queued for it.
    std::unique_ptr<QObject> receiver_;
};

// Makes every later makeGuiQueue() a QtGuiQueue.
void installQtGuiQueue();

}  // namespace platform
