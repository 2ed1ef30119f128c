#pragma once
// Records the masks an engine reports through its notify closure, from
// whatever thread reports them, and lets a test wait for one.
#include "comm/TComm32.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class NotifyRecorder {
public:
    void attach(KestrumComm32::TComm32& comm)
    {
        comm.fSetOnCommNotify([this](void*, int mask) {
            std::lock_guard lock(mutex_);
            masks_.push_back(mask);
            changed_.notify_all();
        });
    }

    std::vector<int> masks() const
    {
        std::lock_guard lock(mutex_);
        return masks_;
    }

    int countWith(int bits) const
    {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (int mask : masks_)
            n += (mask & bits) == bits;
        return n;
    }

    int countExactly(int mask) const
    {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (int m : masks_)
            n += m == mask;
        return n;
    }

    // Waits until some recorded mask holds all the bits.
    bool waitFor(int bits, std::chrono::milliseconds timeout = testsupport::GenerousWait) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            for (int mask : masks_)
                if ((mask & bits) == bits)
                    return true;
            return false;
        });
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        masks_.clear();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<int> masks_;
};
