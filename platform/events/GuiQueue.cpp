/*
 * Chooses how GUI queues are made: by the installed factory when there is one, else as a
 * PlainGuiQueue, with a mutex guarding the factory slot.
 */
#include "platform/events/GuiQueue.h"

#include "platform/events/PlainGuiQueue.h"

#include <mutex>

namespace platform {
namespace {

std::mutex factoryLock;

GuiQueueFactory& installedFactory()
{
    static GuiQueueFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<GuiQueue> makeGuiQueue()
{
    // Copied under the lock and called outside it, so a factory that installs another does not
    // deadlock.
    GuiQueueFactory factory;
    {
        std::lock_guard<std::mutex> lock(factoryLock);
        factory = installedFactory();
    }
    if (factory)
        return factory();
    return std::make_unique<PlainGuiQueue>();
}

void installGuiQueueFactory(GuiQueueFactory factory)
{
    std::lock_guard<std::mutex> lock(factoryLock);
    installedFactory() = std::move(factory);
}

}  // namespace platform
