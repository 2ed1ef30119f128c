/*
 * Runs each posted call on the queue's own thread by invoking it as a queued functor on a private
 * QObject, which belongs to the thread that built the queue.
 */
#include "platform/qt/QtGuiQueue.h"

#include <QMetaObject>
#include <QObject>

namespace platform {

QtGuiQueue::QtGuiQueue() : receiver_(std::make_unique<QObject>()) {}

QtGuiQueue::~QtGuiQueue() = default;

void QtGuiQueue::post(Call call)
{
    QMetaObject::invokeMethod(receiver_.get(), std::move(call), Qt::QueuedConnection);
}

void installQtGuiQueue()
{
    installGuiQueueFactory([] { return std::make_unique<QtGuiQueue>(); });
}

}  // namespace platform
