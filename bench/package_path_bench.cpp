// The package path of the device component against a plain poll loop on the
// same kind of pseudo-terminal, in one run:
//  - latency from a reply's last byte on the pty to OnPackage on the GUI
//    thread (target: PackageInterval .. 2 x PackageInterval + 2 ms), beside
//    the plain loop's wake-up on that byte;
//  - the cost of an open, idle component over 10 s (target: at most 500
//    wake-ups and 10 ms of CPU), beside a closed component and an idle plain
//    loop.
// Usage: package_path_bench [replies (default 40)] [idle seconds (default 10)]
#include "comm/TZelCommDevice.h"
#include "platform/qt/QtGuiQueue.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ProcessSelf.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// This port number is linked in the temporary COM folder to the pty slave, which is how the
// component finds the pseudo-terminal.
constexpr int portNo = 9;
// In milliseconds; both the device's setting and the latency bounds in main derive from it.
constexpr long packageInterval = 50;

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

using testsupport::IdleCost;

struct Summary {
    double min, median, max;
};

// Takes the vector by value so it can sort a copy; with an even count the median is the upper
// middle, e.g. index 20 of 40.
Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// The length is given explicitly because the reply holds a NUL byte, at which construction from
// the bare literal would stop.
const std::string reply("$$gs\x00\x06\x01\x02\x03\x04\x05\x06\xA7\r\n", 15);

// Each reply is written while the GUI thread waits in its event loop; the
// handler stamps the time it ran.
std::vector<double> packageLatencies(testsupport::PtyPair& pty, int replies)
{
    TZelCommDevice device;
    device.fSetPort(portNo);
    device.fSetBaud(br19200);
    device.fSetPkgType(cptFrameTimeout);
    device.fSetPkgInterval(packageInterval);
    device.fSetUsePackage(true);
    Clock::time_point delivered;
    bool arrived = false;
    // Calls without the received flag are ignored; the time is stamped before Read so the read
    // itself is not counted, and Read empties the package before the next reply.
    device.OnPackage = [&](void* Sender, int flags) {
        if (!(flags & cpnPackageReceived))
            return;
        delivered = Clock::now();
        char buf[64];
        static_cast<TZelCommDevice*>(Sender)->Read(buf, sizeof buf);
        arrived = true;
    };
    device.fSetActive(true);

    std::vector<double> latencies;
    for (int i = 0; i < replies; ++i) {
        // Reset before each write so a delivery from an earlier reply cannot end this wait.
        arrived = false;
        pty.writeAll(reply);
        // Stamped after writeAll returns, so latency runs from the moment the whole reply was on
        // the pty.
        Clock::time_point lastByte = Clock::now();
        // A reply not delivered within 5 s adds no sample, so fewer than replies values can come
        // back; main only rejects an empty result.
        if (runEventLoopUntil([&] { return arrived; }, std::chrono::milliseconds(5000)))
            latencies.push_back(msSince(lastByte, delivered));
    }
    device.fSetActive(false);
    return latencies;
}

// The same replies read by a plain poll loop on the slave.
std::vector<double> plainLatencies(testsupport::PtyPair& pty, int replies)
{
    // The slave is opened afresh here because main closed its own copy; O_NONBLOCK makes read
    // return at once when nothing is waiting.
    int fd = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    std::vector<double> latencies;
    for (int i = 0; i < replies; ++i) {
        std::size_t got = 0;
        Clock::time_point lastByte;
        // The writer sleeps 2 ms so the reader is already waiting in poll when the bytes come.
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pty.writeAll(reply);
            lastByte = Clock::now();
        });
        char buf[64];
        // Loops until all 15 bytes are read; a failed poll or a read with nothing just goes round
        // again.
        while (got < reply.size()) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5000);
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0)
                got += static_cast<std::size_t>(n);
        }
        Clock::time_point woke = Clock::now();
        writer.join();
        // Clamped at zero because the reader can wake and stamp its time before the writer stamps
        // lastByte after writeAll returns.
        latencies.push_back(std::max(0.0, msSince(lastByte, woke)));
    }
    close(fd);
    return latencies;
}

IdleCost plainIdleCost(testsupport::PtyPair& pty, int seconds)
{
    int fd = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Writing one byte into this pipe wakes the poll below and is the loop's only way out.
    int stop[2];
    if (pipe(stop) != 0)
        return {-1, -1};
    std::thread loop([&] {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop[0], POLLIN, 0}};
        // The infinite timeout means the thread wakes only for pty data or the stop byte, giving
        // the idle floor of a poll loop.
        while (poll(p, 2, -1) >= 0 && !(p[1].revents & POLLIN)) {
            char buf[64];
            while (read(fd, buf, sizeof buf) > 0) {
            }
        }
    });
    // Gives the thread 50 ms to reach poll before the idle window is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    IdleCost cost = testsupport::idleCost(std::chrono::seconds(seconds));
    if (write(stop[1], "x", 1) != 1)
        cost = {-1, -1};
    loop.join();
    close(stop[0]);
    close(stop[1]);
    close(fd);
    return cost;
}

// With open false the component is configured but never activated, giving the cost of an unopened
// component beside an open one.
IdleCost componentIdleCost(bool open, int seconds)
{
    TZelCommDevice device;
    device.fSetPort(portNo);
    device.fSetPkgType(cptFrameTimeout);
    device.fSetUsePackage(true);
    device.fSetActive(open);
    // 300 ms after activation pass before measuring, so the cost of opening stays outside the idle
    // window.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return testsupport::idleCost(std::chrono::seconds(seconds));
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    platform::installQtGuiQueue();
    int replies = argc > 1 ? std::atoi(argv[1]) : 40;
    int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;

    testsupport::PtyPair pty;
    testsupport::TemporaryComDir comDir;
    // The slave is linked first and then closed, so afterwards only the readers' own opens hold
    // it.
    comDir.link(portNo, pty.slavePath());
    pty.closeSlave();

    // The plain loop runs first and the component second, on the same pty, so both see the same
    // terminal.
    Summary plain = summarise(plainLatencies(pty, replies));
    std::vector<double> measured = packageLatencies(pty, replies);
    if (measured.empty()) {
        std::printf("no package arrived\n");
        return 1;
    }
    Summary package = summarise(measured);
    // With an interval of 50 ms the accepted range is 50 .. 102 ms.
    double lowest = packageInterval, highest = 2.0 * packageInterval + 2.0;
    std::printf("latency, last byte on the pty to the reader (ms), %d replies:\n", replies);
    std::printf("  plain poll loop         min %7.3f  median %7.3f  max %7.3f\n", plain.min, plain.median,
                plain.max);
    std::printf("  OnPackage on GUI thread min %7.3f  median %7.3f  max %7.3f  target %.0f..%.0f: %s\n",
                package.min, package.median, package.max, lowest, highest,
                verdict(package.min >= lowest && package.max <= highest));

    // Scales every idle figure to 10 s, e.g. 5 idle seconds gives a scale of 2, so 230 wake-ups
    // are reported as 460.
    double scale = 10.0 / idleSeconds;
    IdleCost plainIdle = plainIdleCost(pty, idleSeconds);
    IdleCost closed = componentIdleCost(false, idleSeconds);
    IdleCost open = componentIdleCost(true, idleSeconds);
    std::printf("idle cost per 10 s (wake-ups = voluntary context switches of all threads):\n");
    std::printf("  plain poll loop         %5.0f wake-ups  %6.2f ms CPU\n", plainIdle.wakeUps * scale,
                plainIdle.cpuMs * scale);
    std::printf("  closed component        %5.0f wake-ups  %6.2f ms CPU\n", closed.wakeUps * scale,
                closed.cpuMs * scale);
    std::printf("  open component          %5.0f wake-ups  %6.2f ms CPU  target <= 500 and <= 10 ms: %s\n",
                open.wakeUps * scale, open.cpuMs * scale,
                verdict(open.wakeUps * scale <= 500 && open.cpuMs * scale <= 10));
    return 0;
}
