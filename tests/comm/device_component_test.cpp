/*
 * Exercises TZelCommDevice, which wraps the engine with line settings, a packet layer and
 * handlers, on a pseudo-terminal linked as port 7. Setting Active opens the port; with UsePackage
 * on, Write and Read move whole packages and need an open port, while raw writes queue even when
 * closed. Handlers get the component as sender and, while SyncEvents is on, run on the making
 * thread through calls posted to PlainGuiQueue, which pumpUntil runs while waiting.
 */
#include "base/text/TAppLang.h"
#include "comm/EComm32Error.h"
#include "comm/TZelCommDevice.h"
#include "platform/events/PlainGuiQueue.h"
#include "platform/serial/SerialTypes.h"
#include "platform/text/TextCodec.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using KestrumComm32::EComm32Error;
using platform::PlainGuiQueue;

namespace {

constexpr int portNo = 7;

// Runs the calls posted to this thread's queues until the condition holds.
bool pumpUntil(const std::function<bool()>& condition)
{
    // Between checks the posted calls run for up to 5 ms, so handlers queued for this thread get
    // to run while waiting.
    return testsupport::waitUntil(condition, testsupport::GenerousWait, [] { PlainGuiQueue::runPosted(5ms); });
}

}  // namespace

class DeviceComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        comDir.link(portNo, pty.slavePath());
        device->fSetPort(portNo);
    }

    void openWithPackages(TCommPackageType type)
    {
        device->fSetPkgType(type);
        device->fSetUsePackage(true);
        device->fSetActive(true);
    }

    const std::thread::id testThread = std::this_thread::get_id();
    testsupport::PtyPair pty;
    testsupport::TemporaryComDir comDir;
    // Held by pointer so one test can destroy it early; declared last, it is destroyed before the
    // pseudo-terminal and the link.
    std::unique_ptr<TZelCommDevice> device = std::make_unique<TZelCommDevice>();
};

TEST(DeviceComponentDefaults, ConstructionGivesTheDocumentedProperties)
{
    TZelCommDevice device;
    struct Row {
        const char* property;
        long actual;
        long expected;
    };
    // Every value is read into a long, so enums and bools compare as numbers.
    const Row rows[] = {
        {"PortNo", device.fGetPort(), 2},
        {"Baud", device.fGetBaud(), br115200},
        {"Parity", device.fGetParity(), ptNoParity},
        {"ByteSize", device.fGetByteSize(), 8},
        {"StopBits", device.fGetStopBits(), sbOneStopBit},
        {"FlowControl", device.fGetFlCtrl(), fcNone},
        {"AutoAnswer", device.fGetAutAns(), 0},
        {"SyncEvents", device.fGetSyncEvents(), true},
        {"InBufSize", device.fGetInBufSize(), 8192},
        {"OutBufSize", device.fGetOutBufSize(), 8192},
        {"HwInSize", device.fGetHwInSize(), 1200},
        {"HwOutSize", device.fGetHwOutSize(), 1200},
        {"QueueSize", device.fGetQSize(), 16},
        {"PackageSize", device.fGetPkgSz(), 4096},
        {"PackageType", device.fGetPkgType(), cptCompatiblePkg},
        {"PackageInterval", device.fGetPkgInterval(), 50},
        {"UsePackage", device.fGetUsePackage(), false},
        {"Active", device.fGetActive(), false},
        {"FrameHead", device.fGetFrameSettings()->fGetFrameHead(), 0xEB},
        {"FrameTail", device.fGetFrameSettings()->fGetFrameTail(), 0xEE},
        {"FrameCtrl", device.fGetFrameSettings()->fGetFrameCtrl(), 0xEC},
        {"DoubleFrameMark", device.fGetFrameSettings()->fGetDblFrMark(), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.property;
}

TEST_F(DeviceComponent, SettersOfPortLineAndDriverSizesCloseThePortAndLeaveItClosed)
{
    struct Setter {
        const char* property;
        std::function<void(TZelCommDevice&)> set;
        bool closes;
    };
    // Setting PortNo to the number already in use still closes the port; auto-answer and package
    // interval leave it open.
    const Setter setters[] = {
        {"PortNo", [](TZelCommDevice& d) { d.fSetPort(portNo); }, true},
        {"Baud", [](TZelCommDevice& d) { d.fSetBaud(br19200); }, true},
        {"Parity", [](TZelCommDevice& d) { d.fSetParity(ptEvenParity); }, true},
        {"ByteSize", [](TZelCommDevice& d) { d.fSetByteSize(7); }, true},
        {"StopBits", [](TZelCommDevice& d) { d.fSetStopBits(sbTwoStopBit); }, true},
        {"FlowControl", [](TZelCommDevice& d) { d.fSetFlCtrl(fcNone); }, true},
        {"HwInSize", [](TZelCommDevice& d) { d.fSetHwInSize(2048); }, true},
        {"HwOutSize", [](TZelCommDevice& d) { d.fSetHwOutSize(2048); }, true},
        {"AutoAnswer", [](TZelCommDevice& d) { d.fSetAutAns(2); }, false},
        {"PackageInterval", [](TZelCommDevice& d) { d.fSetPkgInterval(80); }, false},
    };
    // With packages on, Write works only on an open port, which lets the loop see whether a setter
    // closed it.
    device->fSetUsePackage(true);
    for (const Setter& setter : setters) {
        SCOPED_TRACE(setter.property);
        device->fSetActive(true);
        setter.set(*device);
        EXPECT_EQ(device->fGetActive(), !setter.closes);
        EXPECT_EQ(device->fGetHandle() != nullptr, !setter.closes);
        if (setter.closes) {
            EXPECT_EQ(device->Write("x", 1), 0) << "the packet layer closed with the port";
        }
        device->fSetActive(false);
    }
    EXPECT_EQ(device->Write("x", 1), 0) << "packages need an open port";
    char buf[4];
    EXPECT_EQ(device->Read(buf, sizeof buf), 0);
}

TEST_F(DeviceComponent, LineSettingsAreClampedAndReadBack)
{
    device->fSetBaud(br19200);
    EXPECT_EQ(device->fGetBaud(), br19200);
    // 40 is no rate of the table, so the setter falls back to 115200.
    device->fSetBaud(static_cast<TBaudRate>(40));
    EXPECT_EQ(device->fGetBaud(), br115200) << "a rate outside the table becomes 115200";

    // Byte size is clamped to 0..255, so 300 becomes 255 and −3 becomes 0; the auto-answer count
    // below is clamped the same way.
    const std::pair<int, int> byteSizes[] = {{300, 255}, {-3, 0}, {7, 7}};
    for (auto [given, stored] : byteSizes) {
        device->fSetByteSize(given);
        EXPECT_EQ(device->fGetByteSize(), stored) << given;
    }
    const std::pair<int, int> rings[] = {{-5, 0}, {300, 255}, {3, 3}};
    for (auto [given, stored] : rings) {
        device->fSetAutAns(given);
        EXPECT_EQ(device->fGetAutAns(), stored) << given;
    }

    // A parity outside the enumeration becomes no parity.
    device->fSetParity(static_cast<TParity>(9));
    EXPECT_EQ(device->fGetParity(), ptNoParity);
    device->fSetParity(ptSpaceParity);
    EXPECT_EQ(device->fGetParity(), ptSpaceParity);
    device->fSetStopBits(sbOne_5_StopBits);
    EXPECT_EQ(device->fGetStopBits(), sbOne_5_StopBits);
    device->fSetFlCtrl(fcTranXonXoff);
    EXPECT_EQ(device->fGetFlCtrl(), fcXonXoff) << "the engine reports code 5 as 4";
    device->fSetFlCtrl(fcRtsCts);
    EXPECT_EQ(device->fGetFlCtrl(), fcRtsCts);
}

TEST_F(DeviceComponent, RawWritesQueueWhileClosedAndGoOutAfterOpening)
{
    // Without packages Write queues raw bytes while closed; they go out after the open together
    // with the next write.
    EXPECT_EQ(device->Write("early", 5), 5);
    device->fSetActive(true);
    EXPECT_EQ(device->Write("!", 1), 1);
    EXPECT_EQ(pty.readExactly(6), "early!");
}

TEST_F(DeviceComponent, SwitchingUsePackageWhileOpenKeepsThePortOpenAndEmptiesThePackageRings)
{
    openWithPackages(cptFrameHeadTail);
    // Two frames, each one byte between the default head 0xEB and tail 0xEE from the frame
    // settings.
    ASSERT_TRUE(pty.writeAll("\xEB\x41\xEE\xEB\x42\xEE"));
    // ReadPackage without a buffer returns nonzero once a package waits, without taking it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->ReadPackage(nullptr, 0) != 0; }));

    // Turning packages off keeps the port open, and raw reads now see the line's bytes in the
    // ring.
    device->fSetUsePackage(false);
    EXPECT_TRUE(device->fGetActive());
    ASSERT_TRUE(pty.writeAll("raw"));
    char buf[8];
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->fGetInQueue()->fGetUsed() == 3; }));
    EXPECT_EQ(device->Read(buf, sizeof buf), 3) << "raw reads see every byte while packages are off";

    // Turning packages back on empties the package rings but leaves the port open.
    device->fSetUsePackage(true);
    EXPECT_TRUE(device->fGetActive());
    EXPECT_NE(device->fGetHandle(), nullptr);
    EXPECT_EQ(device->ReadPackage(nullptr, 0), 0u) << "the packages received before are gone";
    ASSERT_TRUE(pty.writeAll("\xEB\x43\xEE"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->ReadPackage(nullptr, 0) != 0; }));
    // A package read returns only its data byte, without the frame marks.
    EXPECT_EQ(device->Read(buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], '\x43');
}

TEST_F(DeviceComponent, OpeningAMissingPortThrowsError4InTheInterfaceLanguageAndStaysClosed)
{
    using TKestrumFuncs::AppLang;
    const TKestrumFuncs::TLangType savedLang = AppLang.LangType;
    device->fSetUsePackage(true);
    device->fSetPort(portNo + 1);
    const std::pair<TKestrumFuncs::TLangType, const char*> languages[] = {
        {2, "不能打开端口"}, {1, "Cannot open COM port"}};
    for (auto [lang, text] : languages) {
        AppLang.fSetLangType(lang);
        try {
            device->fSetActive(true);
            ADD_FAILURE() << "no error for a missing port";
        } catch (const EComm32Error& e) {
            EXPECT_EQ(e.ErrorCode, 4);
            // Both texts are compared as GBK bytes, the encoding for languages other than 3.
            EXPECT_EQ(e.Message(), platform::gbk(text));
        }
        EXPECT_FALSE(device->fGetActive());
        // The failed open leaves the packet layer closed, so a package write moves nothing.
        EXPECT_EQ(device->Write("x", 1), 0);
    }
    AppLang.fSetLangType(savedLang);
}

TEST_F(DeviceComponent, EventsReachTheMakingThreadWithTheComponentAsSender)
{
    std::vector<std::pair<void*, int>> packages;
    std::vector<int> commEvents;
    std::atomic<bool> offThread{false};
    // With SyncEvents on, both handlers must run on the test thread, which happens only while
    // pumpUntil runs the posted calls.
    device->OnPackage = [&](void* Sender, int flags) {
        offThread = offThread || std::this_thread::get_id() != testThread;
        packages.emplace_back(Sender, flags);
    };
    device->OnCommNotify = [&](void*, int mask) {
        offThread = offThread || std::this_thread::get_id() != testThread;
        commEvents.push_back(mask);
    };
    openWithPackages(cptFrameTimeout);
    ASSERT_TRUE(pty.writeAll("reply"));

    auto received = [&] {
        for (auto [sender, flags] : packages)
            if (flags == cpnPackageReceived)
                return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil(received));
    EXPECT_FALSE(offThread);
    for (auto [sender, flags] : packages)
        EXPECT_EQ(sender, device.get());
    EXPECT_NE(std::find(commEvents.begin(), commEvents.end(), KestrumComm32::TComm32::OpenCloseEvents), commEvents.end())
        << "opening reports the three line events";
}

TEST_F(DeviceComponent, WithoutSyncEventsHandlersRunAtOnceOnTheNotifyingThread)
{
    std::atomic<int> flagsSeen{0};
    std::atomic<bool> onTestThread{false};
    // With SyncEvents off, handlers run at once on whichever thread raises the event, and nothing
    // is posted.
    device->fSetSyncEvents(false);
    device->OnPackage = [&](void* Sender, int flags) {
        EXPECT_EQ(Sender, device.get());
        onTestThread = onTestThread || std::this_thread::get_id() == testThread;
        flagsSeen |= flags;
    };
    openWithPackages(cptFrameTimeout);
    ASSERT_TRUE(pty.writeAll("reply"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return (flagsSeen & cpnPackageReceived) != 0; }));
    EXPECT_FALSE(onTestThread) << "the package timer thread raised it";
    EXPECT_EQ(PlainGuiQueue::runPosted(), 0) << "nothing was posted";
}

TEST_F(DeviceComponent, AfterOpenAndBeforeCloseRunAtOnceOnTheOpeningThread)
{
    std::vector<std::string> calls;
    device->AfterOpen = [&](void* Sender) {
        EXPECT_EQ(Sender, device.get());
        EXPECT_EQ(std::this_thread::get_id(), testThread);
        // The handler records whether the port is open when it runs: open after opening, still
        // open before closing.
        calls.push_back(device->fGetHandle() ? "after open, port open" : "after open, port closed");
    };
    device->BeforeClose = [&](void* Sender) {
        EXPECT_EQ(Sender, device.get());
        calls.push_back(device->fGetHandle() ? "before close, port open" : "before close, port closed");
    };
    device->fSetActive(true);
    // Changing the baud rate closes the open port, raising BeforeClose once.
    device->fSetBaud(br9600);
    EXPECT_EQ(calls, (std::vector<std::string>{"after open, port open", "before close, port open"}));
}

TEST_F(DeviceComponent, DestroyingWithAnOpenPortFreesEverythingEvenWhenTheCloseFails)
{
    // A handler that holds the read thread past the close's wait makes the
    // close report error 13.
    std::atomic<bool> handlerBlocking{false};
    // With SyncEvents off the handler runs on the read thread itself, so its sleep keeps that
    // thread from ending.
    device->fSetSyncEvents(false);
    device->OnCommNotify = [&](void*, int mask) {
        if ((mask & platform::EV_RXCHAR) && !handlerBlocking.exchange(true))
            std::this_thread::sleep_for(800ms);
    };
    device->fSetActive(true);
    ASSERT_TRUE(pty.writeAll("x"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handlerBlocking.load(); }));

    auto start = std::chrono::steady_clock::now();
    // Destruction closes the port; the close must wait before giving up, and its failure must not
    // escape the destructor.
    device.reset();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms) << "the close gave up waiting";

    TZelCommDevice again;
    again.fSetPort(portNo);
    EXPECT_NO_THROW(again.fSetActive(true)) << "the port was released";
}

TEST_F(DeviceComponent, APackageSizeOutsideWhatAPackageCanHoldIsRefused)
{
    // Negative sizes and a size beyond 32 bits are refused with bad_alloc, and 4096 stays.
    for (long size : {-1L, -5000L, (1L << 32) + 16}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(device->fSetPkgSz(size), std::bad_alloc);
        EXPECT_EQ(device->fGetPkgSz(), 4096);
    }
}

TEST_F(DeviceComponent, PackageLengthsBeyond32BitsAreNotCutToTheirLowBits)
{
    openWithPackages(cptFrameTimeout);
    // 2^32 + 5 has 5 as its low 32 bits; Write must cut it to the PackageSize of 4096 instead.
    const long beyond = (1L << 32) + 5;
    const std::string data(4096, 'w');
    EXPECT_EQ(device->Write(data.data(), beyond), 4096) << "cut to PackageSize, not to 5";
    EXPECT_TRUE(pty.readExactly(4096) == data);

    ASSERT_TRUE(pty.writeAll("reply"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->ReadPackage(nullptr, 0) != 0; }));
    char buf[16] = {};
    // The length 2^32 only bounds the copy; the 5-byte package is taken whole and removed.
    EXPECT_EQ(device->Read(buf, 1L << 32), 5) << "a read, not a peek";
    EXPECT_EQ(std::string(buf, 5), "reply");
    EXPECT_EQ(device->ReadPackage(nullptr, 0), 0u);
}

TEST_F(DeviceComponent, RingSizesChangeOnlyWhileThePortIsClosed)
{
    device->fSetActive(true);
    // While open, ring size setters are ignored and both sizes stay 8192.
    device->fSetInBufSize(1024);
    device->fSetOutBufSize(1024);
    EXPECT_EQ(device->fGetInBufSize(), 8192);
    EXPECT_EQ(device->fGetOutBufSize(), 8192);
    ASSERT_TRUE(pty.writeAll("kept"));
    char buf[8];
    long got = 0;
    // Read may return fewer bytes than asked; got adds up until all four arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] { return (got += device->Read(buf + got, 4 - got)) == 4; }));
    EXPECT_EQ(std::string(buf, 4), "kept") << "the open port's rings were left alone";

    device->fSetActive(false);
    // With the port closed, both rings take their new sizes.
    device->fSetInBufSize(1024);
    device->fSetOutBufSize(2048);
    EXPECT_EQ(device->fGetInBufSize(), 1024);
    EXPECT_EQ(device->fGetOutBufSize(), 2048);
}

// Packages reach the send ring from the caller of Write and from the packet
// layer's hook on the read thread (the rest of a package that did not fit);
// a Command queues on the same ring from yet another thread here.
TEST_F(DeviceComponent, CommandsBesidePackagesBeingSentLoseNoByteOfEither)
{
    openWithPackages(cptFrameTimeout);
    const std::string package(3000, 'p');
    const std::string command(100, 'c');
    constexpr std::size_t total = std::size_t{4} << 20;
    std::size_t packageBytes = 0;
    std::size_t commandBytes = 0;
    // The reader stops at this many bytes or after a minute; SIZE_MAX keeps it reading until both
    // writers are done.
    std::atomic<std::size_t> expected{SIZE_MAX};
    std::string received;
    std::thread reader([&] {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (received.size() < expected && std::chrono::steady_clock::now() < deadline)
            received += pty.readExactly(65536, 20ms);
    });
    // Write returns how many bytes it took, zero while the send ring is full, so the loop retries
    // until 2 MiB went.
    std::thread packages([&] {
        while (packageBytes < total / 2)
            packageBytes += device->Write(package.data(), static_cast<long>(package.size()));
    });
    while (commandBytes < total / 2)
        commandBytes += static_cast<std::size_t>(device->Command(command.c_str()));
    packages.join();
    expected = packageBytes + commandBytes;
    reader.join();
    // Packages carry only 'p' and commands only 'c', so the counts show every accepted byte
    // arrived exactly once; the interleaving order is not checked.
    EXPECT_EQ(static_cast<std::size_t>(std::count(received.begin(), received.end(), 'p')), packageBytes);
    EXPECT_EQ(static_cast<std::size_t>(std::count(received.begin(), received.end(), 'c')), commandBytes);
}
