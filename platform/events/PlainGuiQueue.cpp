/*
 * Gives each thread one mailbox that every PlainGuiQueue made on it shares. Each queue tags its
 * posts with a process-wide id, so destroying a queue drops only its own pending calls. runPosted
 * drains the calling thread's mailbox in posting order.
 */
#include "platform/events/PlainGuiQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace platform {

class PlainGuiQueue::Mailbox {
public:
    void put(std::uint64_t queue, Call call)
    {
        {
            std::lock_guard<std::mutex> lock(lock_);
            pending_.push_back({queue, std::move(call)});
        }
        arrived_.notify_one();
    }

    void discard(std::uint64_t queue)
    {
        std::lock_guard<std::mutex> lock(lock_);
        std::erase_if(pending_, [queue](const Entry& e) { return e.queue == queue; });
    }

    // One call at a time, so a call that destroys a queue also drops that
    // queue's later calls.
    std::optional<Call> take(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock(lock_);
        // Waits up to the deadline for a first entry; a deadline already past only checks, which
        // lets runPosted take the rest without blocking.
        arrived_.wait_until(lock, deadline, [this] { return !pending_.empty(); });
        if (pending_.empty())
            return std::nullopt;
        Call call = std::move(pending_.front().call);
        pending_.pop_front();
        return call;
    }

private:
    struct Entry {
        std::uint64_t queue;
        Call call;
    };
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Entry> pending_;
};

namespace {

std::shared_ptr<PlainGuiQueue::Mailbox>& threadMailbox()
{
    thread_local std::shared_ptr<PlainGuiQueue::Mailbox> mailbox =
        std::make_shared<PlainGuiQueue::Mailbox>();
    return mailbox;
}

std::atomic<std::uint64_t> nextQueueId{1};

}  // namespace

// The shared pointer keeps the mailbox alive as long as the queue, even after the making thread
// ends.
PlainGuiQueue::PlainGuiQueue() : mailbox_(threadMailbox()), id_(nextQueueId++) {}

PlainGuiQueue::~PlainGuiQueue()
{
    mailbox_->discard(id_);
}

void PlainGuiQueue::post(Call call)
{
    mailbox_->put(id_, std::move(call));
}

int PlainGuiQueue::runPosted(std::chrono::milliseconds wait)
{
    Mailbox& mailbox = *threadMailbox();
    auto deadline = std::chrono::steady_clock::now() + wait;
    int count = 0;
    while (std::optional<Call> call = mailbox.take(deadline)) {
        (*call)();
        ++count;
        // Only the first call waits up to `wait`; later ones are taken only if already pending.
        deadline = std::chrono::steady_clock::now();
    }
    return count;
}

}  // namespace platform
