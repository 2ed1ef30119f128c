#include "tests/comm/PackageLinkFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

struct ParsingCase {
    const char* name;
    std::uint32_t packageSize;
    std::string wire;
    std::vector<std::string> packages;
};

const std::string sentinelData = "\x5A";
const std::string sentinelFrame = "\xEB\x5A\xEE";

}  // namespace

using PackageLayer = PackageLinkFixture;

TEST_F(PackageLayer, FramesOutgoingPackagesOnTheWire)
{
    const EncodingCase cases[] = {
        {"empty package", cptCompatiblePkg, true, 4096, "", "\xEB\xEB\xEE\xEE"},
        {"marks in the data are escaped", cptCompatiblePkg, true, 4096, "\x01\xEB\x02",
         "\xEB\xEB\x01\xEC\xEB\x02\xEE\xEE"},
        {"single marks, every mark escaped", cptFrameHeadTail, false, 4096, "\xEE\xEC\x41",
         "\xEB\xEC\xEE\xEC\xEC\x41\xEE"},
        {"over-long package cut to PackageSize", cptFrameHeadTail, true, 32, repeat('a', 40),
         "\xEB\xEB" + repeat('a', 32) + "\xEE\xEE"},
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

TEST_F(PackageLayer, CutsReceivedFramesIntoPackages)
{
    const ParsingCase cases[] = {
        {"doubled marks", 4096, "\xEB\xEB\x41\xEE\xEE", {"\x41"}},
        {"a head drops the half-received package", 4096, "\xEB\x41\xEB\x42\xEE", {"\x42"}},
        {"an escaped head outside a frame opens nothing", 4096, std::string("\xEC\xEB\x41\xEE"), {}},
        {"head and tail alone give an empty package", 4096, "\xEB\xEB\xEE\xEE", {""}},
        {"escaped marks inside a frame are data", 4096, "\xEB\x01\xEC\xEB\xEC\xEC\xEC\xEE\x02\xEE",
         {"\x01\xEB\xEC\xEE\x02"}},
        {"over-long package cut to PackageSize", 32, "\xEB" + repeat('b', 40) + "\xEE", {repeat('b', 32)}},
        {"packages in one burst", 4096, "\xEB\x41\xEE\xEB\x42\xEE\xEB\xEB\x43\xEE\xEE", {"\x41", "\x42", "\x43"}},
    };
    for (const ParsingCase& c : cases) {
        SCOPED_TRACE(c.name);
        activate(cptCompatiblePkg, c.packageSize);
        ASSERT_TRUE(pty.writeAll(c.wire + sentinelFrame));
        std::vector<std::string> got = recordsUntil(sentinelData);
        ASSERT_EQ(got.size(), c.packages.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(hex(got[i]), hex(c.packages[i]));
    }
}

TEST_F(PackageLayer, NotifiesAReceivedPackageWithItsFlag)
{
    std::atomic<int> flagsSeen{0};
    layer.fSetNotify([&](void* Sender, int flags) {
        EXPECT_EQ(Sender, &layer);
        flagsSeen |= flags;
    });
    activate(cptFrameHeadTail);
    ASSERT_TRUE(pty.writeAll("\xEB\x41\xEE"));
    ASSERT_EQ(takePackage(), "\x41");
    EXPECT_TRUE(flagsSeen & cpnPackageReceived);

    flagsSeen = 0;
    layer.WritePackage("\x42", 1);
    pty.readExactly(3);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(flagsSeen & cpnWriteQueueEmpty) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(flagsSeen & cpnWriteQueueEmpty);
    layer.fSetNotify(nullptr);  // closing reports the line events too, after flagsSeen is gone
}

TEST_F(PackageLayer, SilenceOfPackageIntervalEndsAPackage)
{
    activate(cptFrameTimeout);
    layer.fSetPkgInterval(50);
    // Bytes 20 ms apart belong together; a machine too busy to keep the
    // spacing below the interval spoils the attempt, which is then repeated.
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto last = std::chrono::steady_clock::now();
        bool spacingKept = true;
        for (char c : std::string("ABCDEF")) {
            ASSERT_TRUE(pty.writeAll(std::string(1, c)));
            std::this_thread::sleep_for(20ms);
            auto now = std::chrono::steady_clock::now();
            spacingKept = spacingKept && now - last < 45ms;
            last = now;
        }
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(pty.writeAll("GH"));
        std::optional<std::string> first = takePackage();
        std::optional<std::string> second = takePackage();
        EXPECT_EQ(second, "GH") << "a gap of 150 ms always ends a package";
        if (!spacingKept)
            continue;
        EXPECT_EQ(first, "ABCDEF");
        return;
    }
    GTEST_SKIP() << "the machine never kept the 20 ms spacing";
}

TEST_F(PackageLayer, ChangedPackageIntervalAppliesAtOnce)
{
    activate(cptFrameTimeout);
    layer.fSetPkgInterval(60000);
    std::this_thread::sleep_for(20ms);  // the timer thread now waits a minute
    ASSERT_TRUE(pty.writeAll("XYZ"));
    EXPECT_EQ(takePackage(300ms), std::nullopt);

    auto changed = std::chrono::steady_clock::now();
    layer.fSetPkgInterval(50);
    EXPECT_EQ(takePackage(), "XYZ");
    EXPECT_LT(std::chrono::steady_clock::now() - changed, 5s);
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
    std::atomic<int> receivedNotices{0};
    layer.fSetNotify([&](void*, int flags) { receivedNotices += (flags & cpnPackageReceived) != 0; });
    layer.fSetPkgType(cptFrameHeadTail);
    // With the layer off the ring fills up and the engine leaves the rest in
    // the driver until the ring has room.
    const long ringRoom = engine.fGetInQueue()->fGetSize() - 1;
    ASSERT_TRUE(pty.writeAll(repeat('x', ringRoom - 3) + "\xEB\x41\xEE" + repeat('y', 100)));
    ASSERT_TRUE(waitForRawBytes(ringRoom));

    layer.fSetActive(true);
    EXPECT_EQ(takePackage(), "\x41") << "the package the ring held";
    EXPECT_GE(receivedNotices.load(), 1);
    ASSERT_TRUE(pty.writeAll("\xEB\x42\xEE"));
    EXPECT_EQ(takePackage(), "\x42") << "a frame that came later";
    layer.fSetNotify(nullptr);  // closing reports the line events too, after receivedNotices is gone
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
