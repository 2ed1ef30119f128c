#include "tests/comm/FrameDecoder.h"
#include "tests/comm/PackageLinkFixture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;
using namespace KestrumComm32;

namespace {

constexpr int packageCount = 200;

std::string numbered(char prefix, int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "%c%03d", prefix, i);
    return text;
}

}  // namespace

class PackageLayerThreads : public PackageLinkFixture {
protected:
    // A writer thread queues packages, the other end sends packages that the
    // engine's read thread parses, and `setter` runs on its own thread until
    // both directions are done or `limit` has passed.
    template <class Setter>
    void exchange(std::chrono::seconds limit, Setter setter)
    {
        std::atomic<bool> done{false};
        std::atomic<int> consumed{0};
        std::thread writer([&] {
            for (int i = 0; i < packageCount && !done; ++i) {
                std::string data = numbered('P', i);
                while (!done && layer.WritePackage(data.data(), 4) == 0)
                    std::this_thread::sleep_for(1ms);
            }
        });
        std::thread peerWriter([&] {
            for (int i = 0; i < packageCount && !done; ++i) {
                while (!done && i - consumed.load() >= 8)
                    std::this_thread::sleep_for(1ms);
                pty.writeAll("\xEB" + numbered('R', i) + "\xEE");
            }
        });
        std::atomic<std::size_t> wireCount{0};
        std::thread peerReader([&] {
            while (!done && wire.packages.size() < packageCount) {
                wire.feed(pty.readExactly(64, 20ms));
                wireCount = wire.packages.size();
            }
        });
        std::thread setterThread([&] {
            for (int k = 0; !done; ++k)
                setter(k);
        });

        testsupport::waitUntil(
            [&] {
                char buf[16];
                while (std::uint32_t n = layer.ReadPackage(buf, sizeof buf)) {
                    received.emplace_back(buf, n);
                    ++consumed;
                }
                return received.size() >= packageCount && wireCount >= packageCount;
            },
            limit);
        done = true;
        for (std::thread* t : {&writer, &peerWriter, &peerReader, &setterThread})
            t->join();
    }

    std::vector<std::string> received;
    // Decodes what the layer puts on the wire, whichever mark doubling it uses.
    FrameDecoder wire;
};

TEST_F(PackageLayerThreads, WriterReadThreadAndSetterTogetherLoseNoPackage)
{
    activate(cptFrameHeadTail);
    exchange(60s, [&](int k) {
        layer.fSetPkgInterval(40 + k % 20);
        layer.fSetDblFrameMark(k % 2 == 0);
        std::this_thread::sleep_for(200us);
    });

    ASSERT_EQ(received.size(), std::size_t(packageCount));
    ASSERT_EQ(wire.packages.size(), std::size_t(packageCount));
    for (int i = 0; i < packageCount; ++i) {
        EXPECT_EQ(received[i], numbered('R', i));
        EXPECT_EQ(wire.packages[i], numbered('P', i));
    }
}

TEST_F(PackageLayerThreads, ResetsDuringParsingAndPumpingLeaveTheLayerWorking)
{
    activate(cptFrameHeadTail);
    // Resets discard packages by design, so the exchange may come up short;
    // what counts is that nothing races and the layer works afterwards.
    exchange(3s, [&](int k) {
        switch (k % 4) {
        case 0: layer.fSetActive(true); break;
        case 1: layer.fSetPkgSz(4096); break;
        case 2: layer.fSetQSize(16); break;
        case 3: layer.fSetPkgType(cptFrameHeadTail); break;
        }
        std::this_thread::sleep_for(300us);
    });

    pty.readExactly(1 << 16, 200ms);  // whatever was still under way
    layer.fSetActive(true);           // empties both rings
    ASSERT_EQ(layer.WritePackage("END", 3), 3u);
    EXPECT_EQ(hex(pty.readExactly(7)), hex("\xEB\xEB" "END" "\xEE\xEE"));
    ASSERT_TRUE(pty.writeAll("\xEB" "BACK" "\xEE"));
    EXPECT_EQ(takePackage(), "BACK");
}
