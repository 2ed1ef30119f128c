#include "base/system/TSharedMemory.h"

#include "platform/WindowActivation.h"
#include "tests/base/system/PeerProcess.h"
#include "tests/base/system/SharedMemoryNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TKestrumFuncs::TSharedMemory;
using testsupport::PeerProcess;

std::uint32_t storedWindow(const TSharedMemory& memory)
{
    std::uint32_t window;
    std::memcpy(&window, memory.Buffer, sizeof window);
    return window;
}

TEST(WindowActivation, SecondInstanceRaisesTheFirstInstancesWindow)
{
    const std::string name = testBlockName("activate");
    PeerProcess first({WINDOW_ACTIVATION_PEER, name});
    ASSERT_EQ(first.readLine(), "ready");

    TSharedMemory second(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_NE(second.Buffer, nullptr);
    EXPECT_TRUE(second.Existed);
    EXPECT_NE(storedWindow(second), 0u);
    EXPECT_TRUE(second.ActiveAppWnd());
    EXPECT_EQ(first.readLine(), "activated minimized=0");
}

TEST(WindowActivation, AWindowNumberTheFirstInstanceDoesNotKnowIsRefused)
{
    const std::string name = testBlockName("unknown");
    PeerProcess first({WINDOW_ACTIVATION_PEER, name});
    ASSERT_EQ(first.readLine(), "ready");

    TSharedMemory second(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_NE(second.Buffer, nullptr);
    const std::uint32_t unknown = storedWindow(second) + 1000;
    std::memcpy(second.Buffer, &unknown, sizeof unknown);
    EXPECT_FALSE(second.ActiveAppWnd());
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
