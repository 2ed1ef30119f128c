/*
 * Lets a test stand in for a serial driver: the engine's threads call a Device, which reads and
 * writes the state of a FakeLine that the test thread also holds, all under the line's mutex.
 * Masks queued by raise are handed out one per waitEvent call. The writesFlow event holds every
 * write until it is set, and writeEntered tells the test that a writer has reached the driver.
 * Only write notifies changed, so waitFor and waitWritten wake on written bytes or when their
 * timeout runs out.
 */
#pragma once
// A serial device for what a pseudo-terminal cannot show: modem lines. The
// test drives a FakeLine (events to report, the lines' state) and sees what
// the engine did to it (settings, line functions, bytes written); the line
// outlives the device the engine opens and closes.
#include "platform/serial/SerialDevice.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FakeLine {
    std::mutex mutex;
    std::condition_variable changed;
    platform::DCB settings;
    std::string written;
    std::vector<std::uint32_t> escapes;
    std::deque<std::uint32_t> events;
    platform::Event raised{false};
    std::uint32_t modemStatus = 0;
    bool statusFails = false;
    bool escapeFails = false;
    // Writes block, whatever stops them, until this is set.
    platform::Event writesFlow{true};
    platform::Event writeEntered{true};

    // Writes flow by default; a test resets writesFlow to hold them, as the stuck-writer test
    // does.
    FakeLine() { writesFlow.set(); }

    // Makes the engine's event wait report the mask.
    void raise(std::uint32_t mask)
    {
        {
            std::lock_guard lock(mutex);
            events.push_back(mask);
        }
        // The mask is queued before raised is set, so a waiter woken by the event finds the mask
        // in the queue.
        raised.set();
    }

    void setStatus(std::uint32_t status, bool fails = false)
    {
        std::lock_guard lock(mutex);
        modemStatus = status;
        statusFails = fails;
    }

    std::size_t writtenSize()
    {
        std::lock_guard lock(mutex);
        return written.size();
    }

    bool waitWritten(std::size_t size, std::chrono::milliseconds timeout = testsupport::GenerousWait)
    {
        return waitFor([&] { return written.size() >= size; }, timeout);
    }

    // Waits until the condition, checked under the line's mutex, holds.
    template <class Condition>
    bool waitFor(Condition condition, std::chrono::milliseconds timeout = testsupport::GenerousWait)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, condition);
    }

    platform::SerialDeviceOpener opener()
    {
        // Each open makes a new Device bound to this line and ignores the path, so the line must
        // outlive every device the engine opens.
        return [this](const std::string&, std::error_code&) -> std::unique_ptr<platform::SerialDevice> {
            return std::make_unique<Device>(*this);
        };
    }

private:
    class Device : public platform::SerialDevice {
    public:
        explicit Device(FakeLine& line) : line_(line) {}

        platform::DeviceStatus setEventMask(std::uint32_t) override { return {}; }
        platform::DeviceStatus setBufferSizes(std::uint32_t, std::uint32_t) override { return {}; }
        platform::DeviceStatus setState(const platform::DCB& dcb) override
        {
            std::lock_guard lock(line_.mutex);
            line_.settings = dcb;
            return {};
        }

        platform::WaitResult waitEvent(platform::Event& stop, platform::Event* wake) override
        {
            // Queued masks are handed out first, one per call; only an empty queue leads to a
            // wait.
            for (;;) {
                {
                    std::lock_guard lock(line_.mutex);
                    if (!line_.events.empty()) {
                        const std::uint32_t mask = line_.events.front();
                        line_.events.pop_front();
                        return {platform::WaitOutcome::Events, mask};
                    }
                }
                // Index 0 is stop, 1 is raised and 2 is the optional wake; a raise loops back to
                // take its mask from the queue, and without wake index 2 cannot occur.
                const int which = wake ? platform::Event::waitAny({&stop, &line_.raised, wake})
                                       : platform::Event::waitAny({&stop, &line_.raised});
                if (which == 0)
                    return {platform::WaitOutcome::Stopped, 0};
                if (which == 2)
                    return {platform::WaitOutcome::Woken, 0};
            }
        }

        long bytesWaiting() override { return 0; }
        long read(void*, long, void*, long) override { return 0; }

        platform::WriteResult write(const void* buf, long len, platform::Event&, bool) override
        {
            // writeEntered is set before blocking so that a test knows the writer is inside the
            // driver even while writesFlow holds it.
            line_.writeEntered.set();
            line_.writesFlow.wait();
            std::lock_guard lock(line_.mutex);
            line_.written.append(static_cast<const char*>(buf), static_cast<std::size_t>(len));
            line_.changed.notify_all();
            // Every write reports all len bytes as sent.
            return {len, false};
        }

        bool clearError() override { return true; }
        bool purge(std::uint32_t) override { return true; }

        bool escape(std::uint32_t function) override
        {
            std::lock_guard lock(line_.mutex);
            // The function is recorded even when escapeFails makes the call report failure.
            line_.escapes.push_back(function);
            return !line_.escapeFails;
        }

        bool modemStatus(std::uint32_t& status) override
        {
            std::lock_guard lock(line_.mutex);
            // The stored status is handed out even when statusFails makes the call report failure.
            status = line_.modemStatus;
            return !line_.statusFails;
        }

    private:
        FakeLine& line_;
    };
};
