// The device component under a Qt application's event loop, as the programs
// run it.
#include "comm/TZelCommDevice.h"
#include "platform/qt/QtGuiQueue.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Port number under which the fixture links the pty's slave side and which the device opens, so
// the two ends meet.
constexpr int portNo = 7;

}  // namespace

// The `dropped` queue is destroyed before the event loop ever runs, so its post must never run,
// while `kept` must run its post on this thread even though another thread posted it.
TEST(QtGuiQueue, RunsCallsOnTheMakingThreadAndDropsThoseOfADestroyedQueue)
{
    platform::QtGuiQueue kept;
    std::thread::id ranOn;
    bool droppedRan = false;
    {
        platform::QtGuiQueue dropped;
        std::thread poster([&] {
            dropped.post([&] { droppedRan = true; });
            kept.post([&] { ranOn = std::this_thread::get_id(); });
        });
        // The join comes before the block closes, so both posts are made before `dropped` is
        // destroyed.
        poster.join();
    }
    // `ranOn` starts as the default thread id and changes only when the kept call runs.
    EXPECT_TRUE(runEventLoopUntil([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(droppedRan);
}

class DeviceUnderQt : public ::testing::Test {
protected:
    // The device is given `portNo` and reaches the pty through this link; the test works the other
    // end through `pty`.
    void SetUp() override { comDir.link(portNo, pty.slavePath()); }

    testsupport::PtyPair pty;
    testsupport::TemporaryComDir comDir;
};

TEST_F(DeviceUnderQt, OnPackageRunsOnTheMakingThreadWithTheComponentAsSender)
{
    TZelCommDevice device;
    struct Call {
        void* sender;
        int flags;
        std::thread::id thread;
    };
    std::vector<Call> calls;
    device.OnPackage = [&](void* Sender, int flags) {
        calls.push_back({Sender, flags, std::this_thread::get_id()});
    };
    device.fSetPort(portNo);
    device.fSetPkgType(cptFrameTimeout);
    device.fSetUsePackage(true);
    device.fSetActive(true);
    ASSERT_TRUE(pty.writeAll("reply"));

    // Calls with other flags may come first, so this waits for one whose flags equal
    // `cpnPackageReceived` exactly.
    auto packageReceived = [&] {
        return std::any_of(calls.begin(), calls.end(),
                           [](const Call& call) { return call.flags == cpnPackageReceived; });
    };
    ASSERT_TRUE(runEventLoopUntil(packageReceived));
    // Every recorded call, not only the package one, must name the device as sender and run on the
    // test thread.
    for (const Call& call : calls) {
        EXPECT_EQ(call.sender, &device);
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
}

TEST_F(DeviceUnderQt, ARequestGoesOutUnframedAndItsReplyArrivesAsOnePackage)
{
    // The main window's stored settings of the component.
    TZelCommDevice device;
    device.fSetPort(portNo);
    device.fSetBaud(br19200);
    device.fSetByteSize(8);
    device.fSetInBufSize(8192);
    device.fSetOutBufSize(8192);
    device.fSetHwInSize(1200);
    device.fSetHwOutSize(1200);
    device.fSetQSize(16);
    device.fSetPkgSz(4096);
    device.fSetPkgType(cptFrameTimeout);
    device.fSetUsePackage(true);
    std::vector<std::string> replies;
    device.OnPackage = [&](void* Sender, int flags) {
        // A bit test, so this reacts to any notice carrying the received-package flag and ignores
        // the rest.
        if (!(flags & cpnPackageReceived))
            return;
        // The buffer matches the package size of 4096 set above, and `n` is taken as the count of
        // bytes read.
        char buf[4096];
        long n = static_cast<TZelCommDevice*>(Sender)->Read(buf, sizeof buf);
        replies.emplace_back(buf, static_cast<std::size_t>(n));
    };
    device.fSetActive(true);

    // The length is given because the request holds a NUL byte, which would otherwise end the
    // string after five bytes.
    const std::string request("$$GS\x00\x01\x5C\r\n", 9);
    ASSERT_EQ(device.Write(request.data(), static_cast<long>(request.size())), 9);
    EXPECT_EQ(pty.readExactly(9), request);
    // Waiting 150 ms for one more byte gets nothing, so exactly the 9 request bytes went out.
    EXPECT_EQ(pty.readExactly(1, std::chrono::milliseconds(150)), "") << "no framing around it";

    const std::string reply("$$gs\x00\x06\x01\x02\x03\x04\x05\x06\xA7\r\n", 15);
    // The reply is sent as 6 bytes and then 9; with no silence between them, the timeout framing
    // must join them into one 15-byte package.
    ASSERT_TRUE(pty.writeAll(reply.substr(0, 6)));
    ASSERT_TRUE(pty.writeAll(reply.substr(6)));
    ASSERT_TRUE(runEventLoopUntil([&] { return !replies.empty(); }));
    EXPECT_EQ(replies.front(), reply);
    // Over 200 ms no second package may arrive, so the split did not cut the reply in two.
    EXPECT_FALSE(runEventLoopUntil([&] { return replies.size() > 1; }, std::chrono::milliseconds(200)));
}

int main(int argc, char** argv)
{
    // Uses the offscreen platform so `QApplication` starts without a display, unless the
    // environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installQtGuiQueue();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
