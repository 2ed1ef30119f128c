// What the packet layer's hook in front of the engine's notify closure passes
// on, seen with events of a fake line, which can raise any mask.
#include "comm/TCommPackage.h"
#include "tests/comm/FakeSerialDevice.h"
#include "tests/comm/NotifyRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using namespace platform;
using namespace KestrumComm32;

namespace {

class PackageHook : public testing::Test {
protected:
    PackageHook()
    {
        comm.fSetTimerPeriod(WaitForever);
        engineClosure.attach(comm);  // the closure the layer saves
        layer = std::make_unique<TCommPackage>(&comm);
        layer->fSetNotify([this](void*, int flags) {
            std::lock_guard lock(mutex_);
            flags_.push_back(flags);
        });
        comm.Open();
        layer->fSetPkgType(cptFrameHeadTail);
        layer->fSetActive(true);
    }

    ~PackageHook() override { comm.Close(); }

    // Raises the mask on the read thread; returns the flags the layer
    // notified for it, once the saved engine closure has had the mask too.
    std::vector<int> flagsFor(std::uint32_t mask)
    {
        {
            std::lock_guard lock(mutex_);
            flags_.clear();
        }
        engineClosure.clear();
        line.raise(mask);
        EXPECT_TRUE(engineClosure.waitFor(static_cast<int>(mask)));
        EXPECT_EQ(engineClosure.masks(), std::vector<int>{static_cast<int>(mask)}) << "the raw mask";
        std::lock_guard lock(mutex_);
        return flags_;
    }

    FakeLine line;
    TComm32 comm{line.opener()};
    NotifyRecorder engineClosure;
    std::unique_ptr<TCommPackage> layer;

private:
    std::mutex mutex_;
    std::vector<int> flags_;
};

}  // namespace

TEST_F(PackageHook, PassesLineAndErrorBitsAndStripsReceiveAndTransmitEmpty)
{
    struct Case {
        const char* name;
        std::uint32_t raised;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {"received bytes with no package, line change and error", EV_RXCHAR | EV_DSR | EV_ERR,
         {static_cast<int>(EV_DSR | EV_ERR)}},
        {"received bytes alone notify nothing", EV_RXCHAR, {}},
        {"transmit-empty with nothing left to send", EV_TXEMPTY | EV_CTS,
         {static_cast<int>(EV_CTS) | cpnWriteQueueEmpty}},
        {"a ring passes as it is", EV_RING, {static_cast<int>(EV_RING)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagsFor(c.raised), c.flags);
    }
}

TEST_F(PackageHook, TransmitEmptyWithPackagesStillWaitingIsStripped)
{
    // The engine refuses the first frame, so the second package stays queued.
    comm.fSetDisableWrite(true);
    ASSERT_EQ(layer->WritePackage("a", 1), 1u);
    ASSERT_EQ(layer->WritePackage("b", 1), 1u);
    EXPECT_EQ(flagsFor(EV_TXEMPTY | EV_RLSD), std::vector<int>{static_cast<int>(EV_RLSD)});
}
