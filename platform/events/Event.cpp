#include "platform/events/Event.h"

#include <array>
#include <chrono>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

// Milliseconds left until a deadline, in the form poll() takes (-1: none).
class Deadline {
public:
    explicit Deadline(std::uint32_t timeoutMs)
        : forever_(timeoutMs == WaitForever),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
    {
    }

    int remainingMs() const
    {
        if (forever_)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

private:
    bool forever_;
    std::chrono::steady_clock::time_point end_;
};

// Waits until one of the descriptors is readable; false on time-out.
bool pollReadable(pollfd* fds, std::size_t count, const Deadline& deadline)
{
    for (;;) {
        const int timeout = deadline.remainingMs();
        const int r = ::poll(fds, count, timeout);
        if (r > 0)
            return true;
        if (r == 0 || (r < 0 && errno != EINTR))
            return false;
    }
}

}  // namespace

Event::Event(bool manualReset) : manualReset_(manualReset), fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Event::~Event()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void Event::set()
{
    if (state_.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_relaxed))
        return;
    // The state goes first: a waiter the descriptor wakes must find it set,
    // or it polls again at once and spins until this thread runs on.
    state_.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(fd_, &one, sizeof one);
    if (const SignalledHook hook = signalledHook.load(std::memory_order_relaxed))
        hook(*this);
}

void Event::reset()
{
    if (!state_.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(mutex_);
    clearLocked();
}

// Takes the lock even for a manual-reset event, so a waiter returns only
// after the setter has let go of the event and may then destroy it.
bool Event::claim()
{
    if (!state_.load(std::memory_order_acquire))
        return false;
    std::lock_guard lock(mutex_);
    if (!state_.load(std::memory_order_relaxed))
        return false;
    if (!manualReset_)
        clearLocked();
    return true;
}

void Event::clearLocked()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto n = ::read(fd_, &count, sizeof count);
    state_.store(false, std::memory_order_release);
}

bool Event::wait(std::uint32_t timeoutMs)
{
    return waitAny({this}, timeoutMs) == 0;
}

int Event::waitAny(std::initializer_list<Event*> events, std::uint32_t timeoutMs)
{
    const Deadline deadline(timeoutMs);
    std::array<pollfd, MaxWaitEvents> fds{};
    std::size_t count = 0;
    for (const Event* e : events)
        if (count < fds.size())
            fds[count++] = {e->fd_, POLLIN, 0};
    for (;;) {
        int index = 0;
        for (Event* e : events) {
            if (e->claim())
                return index;
            ++index;
        }
        if (!pollReadable(fds.data(), count, deadline))
            return -1;
    }
}

}  // namespace platform
