#include "base/system/TSharedMemory.h"

#include "platform/events/WindowActivation.h"
#include "tests/base/files/ScopedEnvironment.h"
#include "tests/support/TestFolder.h"
#include "tests/support/PeerProcess.h"
#include "tests/base/system/SharedMemoryNames.h"
#include "tests/support/TickSources.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace {

using TKestrumFuncs::TSharedMemory;
using testsupport::PeerProcess;

std::uint32_t storedWindow(const TSharedMemory& memory)
{
    std::uint32_t window;
    std::memcpy(&window, memory.Buffer, sizeof window);
    return window;
}

// The peer as the first instance, with its window's number in the block,
// and this process as the second; their channel in a runtime folder of the
// test's own.
class TwoInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.set("XDG_RUNTIME_DIR", runtime.path().string());
        const std::string name = testBlockName("activate");
        first = std::make_unique<PeerProcess>(std::vector<std::string>{WINDOW_ACTIVATION_PEER, name});
        ASSERT_EQ(first->readLine(), "ready");
        second = std::make_unique<TSharedMemory>(name.c_str(), 64, platform::PAGE_READWRITE);
        ASSERT_NE(second->Buffer, nullptr);
        EXPECT_TRUE(second->Existed);
    }

    TestFolder runtime;
    ScopedEnvironment environment;
    std::unique_ptr<PeerProcess> first;
    std::unique_ptr<TSharedMemory> second;
};

TEST_F(TwoInstances, SecondInstanceRaisesTheFirstInstancesWindow)
{
    EXPECT_NE(storedWindow(*second), 0u);
    EXPECT_TRUE(second->ActiveAppWnd());
    EXPECT_EQ(first->readLine(), "activated minimized=0");
}

TEST_F(TwoInstances, AWindowNumberTheFirstInstanceDoesNotKnowIsRefused)
{
    const std::uint32_t unknown = storedWindow(*second) + 1000;
    std::memcpy(second->Buffer, &unknown, sizeof unknown);
    EXPECT_FALSE(second->ActiveAppWnd());
}

// A clock that moves a millisecond each time it is read, so the second
// instance's wait lasts as many looks as it has milliseconds, however slow
// the machine; the test sees from its reads that a look has been made.
std::atomic<unsigned> clockReads{0};

std::uint32_t clockOfLooks()
{
    return ++clockReads;
}

TEST(WindowActivationAtTheSameStart, SecondInstanceWaitsForTheFirstToStoreItsWindowAndListen)
{
    TestFolder runtime;
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path().string());
    const std::string name = testBlockName("late");
    PeerProcess first({WINDOW_ACTIVATION_PEER, name, "late"});
    ASSERT_EQ(first.readLine(), "block");
    TSharedMemory second(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_TRUE(second.Existed);
    ASSERT_EQ(storedWindow(second), 0u);

    clockReads = 0;
    const testsupport::TickSourceInstalled clock(clockOfLooks);
    auto activation = std::async(std::launch::async, [&second] { return second.ActiveAppWnd(); });
    // The first instance gets ready only once the second has found it not ready.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return clockReads >= 2 || activation.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    first.writeLine("go");
    EXPECT_EQ(first.readLine(), "ready");
    EXPECT_TRUE(activation.get());
    EXPECT_EQ(first.readLine(), "activated minimized=0");
}

TEST(WindowActivation, RaisersOfThisProcessAreFoundByNumber)
{
    int raised = 0;
    const std::uint32_t window = platform::registerWindowRaiser([&raised] {
        ++raised;
        return true;
    });
    EXPECT_NE(window, 0u);
    EXPECT_TRUE(TSharedMemory::SetForegroundWindow(window));
    EXPECT_EQ(raised, 1);
    platform::unregisterWindowRaiser(window);
    EXPECT_FALSE(TSharedMemory::SetForegroundWindow(window));
    EXPECT_FALSE(TSharedMemory::SetForegroundWindow(0));
    EXPECT_EQ(raised, 1);
}

}  // namespace
