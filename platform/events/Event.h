#pragma once
// An event that threads signal and wait for, with manual or automatic reset.
// It can also be waited for together with file descriptors: fd() becomes
// readable while the event is set.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>

namespace platform {

inline constexpr std::uint32_t WaitForever = 0xFFFFFFFF;

class Event {
public:
    explicit Event(bool manualReset);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the system refused the descriptor behind the event.
    bool valid() const { return fd_ >= 0; }
    void set();
    void reset();
    bool isSet() const { return state_.load(std::memory_order_acquire); }

    // True when the event was set within timeoutMs; an automatic-reset event
    // is cleared by the wait that sees it.
    bool wait(std::uint32_t timeoutMs = WaitForever);

    // Waits for the first of several events (at most MaxWaitEvents); returns
    // its index, or -1 after timeoutMs without any.
    static constexpr std::size_t MaxWaitEvents = 8;
    static int waitAny(std::initializer_list<Event*> events, std::uint32_t timeoutMs = WaitForever);

    // Readable while the event is set, for waits that also watch a device.
    int fd() const { return fd_; }

    // For waits on fd(): true when this waiter takes the signal (an
    // automatic-reset event goes to one waiter only).
    bool claim();

    // Test seam: when installed, set() calls it once the descriptor has
    // turned readable, while the setter still holds the event, so a test can
    // look at the event as a waiter woken at that moment would.
    using SignalledHook = void (*)(Event&);
    static inline std::atomic<SignalledHook> signalledHook{nullptr};

private:
    void clearLocked();

    const bool manualReset_;
    int fd_ = -1;
    // The descriptor is readable exactly while state_ is true; the mutex keeps
    // the two in step when setting and clearing race. Outside the mutex a
    // readable descriptor always means a set state: setting sets the state
    // first, clearing reads the descriptor first.
    std::mutex mutex_;
    std::atomic<bool> state_{false};
};

}  // namespace platform
