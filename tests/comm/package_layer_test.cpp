#include "tests/comm/PackageLinkFixture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace KestrumComm32;

namespace {

std::string repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

struct EncodingCase {
    const char* name;
    TCommPackageType type;
    bool doubled;
    std::uint32_t packageSize;
    std::string data;
    std::string wire;
};

const std::string sentinelData = "\x5A";
const std::string sentinelFrame = "\xEB\x5A\xEE";

}  // namespace

class PackageLayer : public PackageLinkFixture {
protected:
    // Closing the engine still reports to the layer's closure, so what the
    // closure records lives in the fixture, not in a test body that has ended.
    void TearDown() override
    {
        PackageLinkFixture::TearDown();
        layer.fSetNotify({});
    }

    void recordNotices()
    {
        layer.fSetNotify([this](void* Sender, int flags) {
            EXPECT_EQ(Sender, &layer);
            flagsSeen |= flags;
            receivedNotices += (flags & cpnPackageReceived) != 0;
        });
    }

    std::atomic<int> flagsSeen{0};
    std::atomic<int> receivedNotices{0};
};

// The codec itself is tested on its own; these show that the layer's type,
// marks and package size reach it in both directions.
TEST_F(PackageLayer, FramesOutgoingPackagesByTypeOnTheWire)
{
    const EncodingCase cases[] = {
        {"a record framed with doubled marks", cptCompatiblePkg, true, 4096, "\x01\xEB\x02",
         "\xEB\xEB\x01\xEC\xEB\x02\xEE\xEE"},
        {"single marks, an over-long package cut to PackageSize", cptFrameHeadTail, false, 32, "\xEE" + repeat('a', 40),
         "\xEB\xEC\xEE" + repeat('a', 31) + "\xEE"},
        {"silence framing sends the data as it is", cptFrameTimeout, true, 4096, "\xEB\x41\xEE",
         "\xEB\x41\xEE"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer.fSetDblFrameMark(c.doubled);
        activate(c.type, c.packageSize);
        if (c.type == cptCompatiblePkg) {
            EXPECT_EQ(layer.WritePackage(record(c.data).data(), 0), 1u);
        } else {
            auto expected = std::min<std::size_t>(c.data.size(), c.packageSize);
            EXPECT_EQ(layer.WritePackage(c.data.data(), static_cast<std::uint32_t>(c.data.size())), expected);
        }
        EXPECT_EQ(hex(pty.readExactly(c.wire.size())), hex(c.wire));
        EXPECT_EQ(hex(strayBytes()), "");
    }
}

TEST_F(PackageLayer, CutsReceivedFramesIntoPackagesOfPackageSize)
{
    activate(cptCompatiblePkg, 32);
    ASSERT_TRUE(pty.writeAll("\xEB\xEB\x01\xEC\xEB\x02\xEE\xEE" "\xEB" + repeat('b', 40) + "\xEE" + sentinelFrame));
    std::vector<std::string> got = recordsUntil(sentinelData);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(hex(got[0]), hex("\x01\xEB\x02"));
    EXPECT_EQ(got[1], repeat('b', 32));
}

TEST_F(PackageLayer, NotifiesAReceivedPackageWithItsFlag)
{
    recordNotices();
    activate(cptFrameHeadTail);
    ASSERT_TRUE(pty.writeAll("\xEB\x41\xEE"));
    ASSERT_EQ(takePackage(), "\x41");
    EXPECT_TRUE(flagsSeen & cpnPackageReceived);

    flagsSeen = 0;
    layer.WritePackage("\x42", 1);
    pty.readExactly(3);
    EXPECT_TRUE(testsupport::waitUntil([&] { return (flagsSeen & cpnWriteQueueEmpty) != 0; }));
}

TEST_F(PackageLayer, SilenceOfPackageIntervalEndsAPackage)
{
    activate(cptFrameTimeout);
    layer.fSetPkgInterval(50);
    // Bytes 20 ms apart belong together and 150 ms of silence ends a package.
    // A machine too busy to keep either spacing (the writer here, or the
    // layer's timer thread) spoils the attempt, which is then repeated.
    std::vector<std::string> packages;
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (char c : std::string("ABCDEF")) {
            ASSERT_TRUE(pty.writeAll(std::string(1, c)));
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(pty.writeAll("GH"));
        packages.clear();
        std::size_t bytes = 0;
        while (bytes < 8) {
            std::optional<std::string> package = takePackage();
            ASSERT_TRUE(package) << "every byte arrives in some package";
            bytes += package->size();
            packages.push_back(*package);
        }
        if (packages == std::vector<std::string>{"ABCDEF", "GH"})
            return;
    }
    FAIL() << "never cut as ABCDEF | GH; last cut into " << packages.size() << " packages, first "
           << packages.front();
}

TEST_F(PackageLayer, ChangedPackageIntervalAppliesAtOnce)
{
    activate(cptFrameTimeout);
    layer.fSetPkgInterval(60000);
    std::this_thread::sleep_for(20ms);  // the timer thread now waits a minute
    ASSERT_TRUE(pty.writeAll("XYZ"));
    EXPECT_EQ(takePackage(300ms), std::nullopt);

    layer.fSetPkgInterval(50);
    EXPECT_EQ(takePackage(30s), "XYZ") << "long before the minute of the old interval";
}

TEST_F(PackageLayer, ReadPackagePeeksWithNullAndCutsALongerPackage)
{
    activate(cptFrameHeadTail);
    std::string data = repeat('c', 10) + repeat('d', 10) + repeat('e', 10);
    ASSERT_TRUE(pty.writeAll("\xEB" + data + "\xEE" + "\xEB\x5A\xEE"));
    ASSERT_TRUE(waitForPackage());

    EXPECT_EQ(layer.ReadPackage(nullptr, 0), 30u);
    EXPECT_EQ(layer.ReadPackage(nullptr, 0), 30u) << "peeking takes nothing";
    char buf[20];
    ASSERT_EQ(layer.ReadPackage(buf, sizeof buf), 20u);
    EXPECT_EQ(std::string(buf, 20), data.substr(0, 20));
    EXPECT_EQ(takePackage(), "\x5A") << "the cut package's last 10 bytes are gone";
}

TEST_F(PackageLayer, WritePackageQueuesAtMostPackageSize)
{
    activate(cptFrameTimeout);
    std::string data = repeat('w', 5000);
    EXPECT_EQ(layer.WritePackage(data.data(), 5000), 4096u);
    EXPECT_EQ(pty.readExactly(4096).size(), 4096u);
    EXPECT_EQ(strayBytes(), "");
}

TEST_F(PackageLayer, ChangingPackageSizeWhileActiveEmptiesBothRingsAndStaysActive)
{
    activate(cptFrameHeadTail);
    ASSERT_TRUE(pty.writeAll("\xEB\x41\xEE\xEB\x42\xEE"));
    ASSERT_TRUE(waitForPackage());
    // With writing disabled the packages stay in the send ring.
    engine.fSetDisableWrite(true);
    for (char c : std::string("PQR"))
        ASSERT_EQ(layer.WritePackage(&c, 1), 1u);

    layer.fSetPkgSz(2048);
    EXPECT_TRUE(layer.fGetActive());
    EXPECT_EQ(layer.ReadPackage(nullptr, 0), 0u);

    engine.fSetDisableWrite(false);
    ASSERT_EQ(layer.WritePackage("S", 1), 1u);
    EXPECT_EQ(hex(pty.readExactly(5)), hex("\xEB\xEBS\xEE\xEE"));
    EXPECT_EQ(hex(strayBytes()), "") << "nothing of the discarded packages follows";
}

TEST_F(PackageLayer, PurgesEmptyThePackageRings)
{
    activate(cptFrameHeadTail);
    ASSERT_TRUE(pty.writeAll("\xEB\x41\xEE"));
    ASSERT_TRUE(waitForPackage());
    layer.PurgeRead();
    EXPECT_EQ(layer.ReadPackage(nullptr, 0), 0u);

    engine.fSetDisableWrite(true);
    ASSERT_EQ(layer.WritePackage("P", 1), 1u);  // taken by the pump, refused by the engine
    ASSERT_EQ(layer.WritePackage("Q", 1), 1u);  // waits in the send ring
    layer.PurgeWrite();
    engine.fSetDisableWrite(false);
    ASSERT_EQ(layer.WritePackage("R", 1), 1u);
    EXPECT_EQ(pty.readExactly(10), "\xEB\xEBP\xEE\xEE\xEB\xEBR\xEE\xEE")
        << "the frame under way is finished, the purged one never sent";
}

TEST_F(PackageLayer, InactiveLayerMovesNothingAndLeavesRawBytesToTheEngine)
{
    layer.fSetPkgType(cptFrameTimeout);
    EXPECT_EQ(layer.WritePackage("x", 1), 0u);
    ASSERT_TRUE(pty.writeAll("raw"));
    ASSERT_TRUE(waitForRawBytes(3));
    std::this_thread::sleep_for(200ms);  // time for a layer that wrongly drains the ring
    EXPECT_EQ(layer.ReadPackage(nullptr, 0), 0u);
    char buf[8];
    EXPECT_EQ(engine.Read(buf, sizeof buf), 3);
}

TEST_F(PackageLayer, SwitchedOnOverAFullReceiveRingItTakesTheRingAndWhatFollows)
{
    recordNotices();
    layer.fSetPkgType(cptFrameHeadTail);
    // With the layer off the ring fills up and the engine leaves the rest in
    // the driver until the ring has room.
    const long ringRoom = engine.fGetInQueue()->fGetSize() - 1;
    ASSERT_TRUE(pty.writeAll(repeat('x', ringRoom - 3) + "\xEB\x41\xEE" + repeat('y', 100)));
    ASSERT_TRUE(waitForRawBytes(ringRoom));

    layer.fSetActive(true);
    EXPECT_EQ(takePackage(), "\x41") << "the package the ring held";
    // The notice is raised after the package is queued, so it may trail it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return receivedNotices.load() >= 1; }));
    ASSERT_TRUE(pty.writeAll("\xEB\x42\xEE"));
    EXPECT_EQ(takePackage(), "\x42") << "a frame that came later";
}

TEST_F(PackageLayer, APackageSizeNoFrameCouldHoldIsRefusedAndChangesNothing)
{
    activate(cptFrameTimeout);
    // The first would wrap the encoded frame's size; the second is what a
    // negative size becomes.
    for (std::uint32_t size : {0x7FFFFFFEu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        ASSERT_THROW(layer.fSetPkgSz(size), std::bad_alloc);
        EXPECT_EQ(layer.fGetPkgSz(), 4096u);
        EXPECT_TRUE(layer.fGetActive());
    }
    std::string data = repeat('w', 6000);
    EXPECT_EQ(layer.WritePackage(data.data(), 6000), 4096u);
    EXPECT_EQ(pty.readExactly(4096).size(), 4096u);
    EXPECT_EQ(strayBytes(), "");
}
