// The serial engine beside a plain termios + poll loop on the same kind of
// pseudo-terminal pair, measured in one run and interleaved (engine, plain,
// engine, plain, ...): receive and send throughput, CPU per MiB, the round
// trip of a 16-byte echo, and the cost of an open, idle port. Also the
// engine's hand-off between threads: two threads on one CPU passing a turn
// back and forth through two automatic-reset Events, beside bare eventfds.
//
//   engine_bench [rounds=5] [idle seconds=10]
#include "comm/TComm32.h"
#include "platform/events/Event.h"
#include "platform/serial/SerialTypes.h"
#include "tests/support/ProcessSelf.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using KestrumComm32::TComm32;
using testsupport::PtyPair;
using testsupport::TemporaryComDir;

using testsupport::cpuSeconds;
using testsupport::IdleCost;

namespace {

// The port number the engine opens and each Rig links to the pty's slave, so both sides of a
// measurement reach the same device.
constexpr int Port = 1;
// 8 MiB each way per round, for every side.
constexpr std::size_t BulkBytes = 8u << 20;
// Round trips per echo pass; main runs two passes per side.
constexpr int EchoRounds = 2000;
constexpr std::size_t EchoBytes = 16;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 257) & 0xFF);
    return bytes;
}

// One transfer's throughput, the whole process's CPU seconds per MiB, and whether the bytes
// arrived unchanged.
struct Transfer {
    double mibPerSecond;
    double cpuPerMib;
    bool intact;
};

// One side of the line under test, on the pty's slave: the engine or the plain loop.
class Side {
public:
    virtual ~Side() = default;
    virtual void receive(std::string& into, std::size_t count) = 0;
    virtual void send(const std::string& bytes) = 0;
    // Sends back what arrives until stopped.
    virtual void echoUntil(const std::atomic<bool>& stop) = 0;
};

// The engine with the caller's own thread reading and writing its rings,
// woken by the notify closure.
class EngineThreadSide : public Side {
public:
    // Wakes the caller on the events given (any event when 0).
    explicit EngineThreadSide(PtyPair&, int wakeOn = 0)
    {
        comm_.fSetPortNo(Port);
        // The closure runs on an engine thread; with wakeOn set, events without those bits leave
        // the waiting caller asleep.
        comm_.fSetOnCommNotify([this, wakeOn](void*, int mask) {
            if (!wakeOn || (mask & wakeOn))
                notified_.set();
        });
        comm_.Open();
    }

    void receive(std::string& into, std::size_t count) override
    {
        char buf[65536];
        while (into.size() < count) {
            // Read gives 0 when nothing is buffered; the caller then sleeps until a notify comes
            // or 100 ms pass, and tries again.
            const long n = comm_.Read(buf, sizeof buf);
            if (n > 0)
                into.append(buf, static_cast<std::size_t>(n));
            else
                notified_.wait(100);
        }
    }

    void send(const std::string& bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // Write may take only part of the bytes; 0 means the send ring is full, so the caller
            // waits for a notify before retrying the rest.
            const long n = comm_.Write(bytes.data() + done, static_cast<long>(bytes.size() - done));
            done += static_cast<std::size_t>(n);
            if (n == 0)
                notified_.wait(100);
        }
    }

    void echoUntil(const std::atomic<bool>& stop) override
    {
        char buf[256];
        while (!stop.load()) {
            const long n = comm_.Read(buf, sizeof buf);
            if (n > 0)
                comm_.Write(buf, n);
            else
                notified_.wait(100);
        }
    }

private:
    // Declared before comm_, so comm_ is destroyed first, while the event its closure sets still
    // exists.
    platform::Event notified_{false};
    TComm32 comm_;
};

// The engine with the work done in its notify closure, on the read thread,
// as the packet layer does: received bytes are taken on EV_RXCHAR, the send
// ring is refilled on EV_TXEMPTY.
class EngineHandlerSide : public Side {
public:
    explicit EngineHandlerSide(PtyPair&, int = 0)
    {
        comm_.fSetPortNo(Port);
        comm_.fSetOnCommNotify([this](void*, int mask) { onEvent(mask); });
        comm_.Open();
    }

    void receive(std::string& into, std::size_t count) override
    {
        {
            // target_, wanted_ and mode_ change under the mutex that take() holds, so an event on
            // the engine thread never sees a half-set target.
            std::lock_guard lock(mutex_);
            target_ = &into;
            wanted_ = count;
            mode_ = Mode::Receive;
        }
        // One take from this thread collects bytes that arrived while the mode was still Idle,
        // whose events were ignored; after that the events finish the work.
        take();
        // Waits without a timeout until take() sees the whole count.
        done_.wait();
        mode_ = Mode::Idle;
    }

    void send(const std::string& bytes) override
    {
        {
            std::lock_guard lock(mutex_);
            source_ = &bytes;
            sent_ = 0;
            mode_ = Mode::Send;
        }
        // The first refill primes the send ring; later ones come only on EV_TXEMPTY.
        refill();
        done_.wait();
        mode_ = Mode::Idle;
    }

    void echoUntil(const std::atomic<bool>& stop) override
    {
        mode_ = Mode::Echo;
        echo();  // what came before the mode changed
        while (!stop.load())
            std::this_thread::sleep_for(50ms);
        mode_ = Mode::Idle;
    }

private:
    enum class Mode { Idle, Receive, Send, Echo };

    void onEvent(int mask)
    {
        // The mode is read once per event; an event that does not fit the mode, and every event
        // while Idle, is dropped.
        const Mode mode = mode_.load();
        if (mode == Mode::Receive && (mask & platform::EV_RXCHAR))
            take();
        else if (mode == Mode::Send && (mask & platform::EV_TXEMPTY))
            refill();
        else if (mode == Mode::Echo && (mask & platform::EV_RXCHAR))
            echo();
    }

    void take()
    {
        std::lock_guard lock(mutex_);
        char buf[8192];
        long n;
        // Drains the ring completely; bytes past wanted_ are appended too, and done_ is set on
        // every call once the count is reached.
        while ((n = comm_.Read(buf, sizeof buf)) > 0)
            target_->append(buf, static_cast<std::size_t>(n));
        if (target_->size() >= wanted_)
            done_.set();
    }

    void refill()
    {
        std::lock_guard lock(mutex_);
        // Write takes what fits in the send ring and the rest waits for the next EV_TXEMPTY: if
        // 4096 bytes fit, sent_ becomes 4096 and the next refill starts there.
        sent_ += static_cast<std::size_t>(comm_.Write(source_->data() + sent_, static_cast<long>(source_->size() - sent_)));
        if (sent_ == source_->size())
            done_.set();
    }

    void echo()
    {
        char buf[256];
        long n;
        // Each piece read, up to 256 bytes, is written straight back before the next read.
        while ((n = comm_.Read(buf, sizeof buf)) > 0)
            comm_.Write(buf, n);
    }

    std::mutex mutex_;
    // Atomic because onEvent reads it on the engine's thread without the mutex.
    std::atomic<Mode> mode_{Mode::Idle};
    std::string* target_ = nullptr;
    std::size_t wanted_ = 0;
    const std::string* source_ = nullptr;
    std::size_t sent_ = 0;
    platform::Event done_{false};
    // Last member, so destroyed first, before the mutex, pointers and event its closure uses.
    TComm32 comm_;
};

class PlainSide : public Side {
public:
    // Writes hand the line at most piece bytes each.
    explicit PlainSide(PtyPair& pty, int = 0, std::size_t piece = 1 << 20)
        : fd_(::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)), piece_(piece)
    {
        // Raw mode at 115200 so the terminal layer passes bytes unchanged; the descriptor is
        // non-blocking, so reads and writes return at once and all waiting goes through poll.
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B115200);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~PlainSide() override { ::close(fd_); }

    void receive(std::string& into, std::size_t count) override
    {
        char buf[65536];
        while (into.size() < count) {
            // The poll result is not checked: after a timeout the read fails, n is not positive,
            // and the loop polls again.
            waitFor(POLLIN);
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                into.append(buf, static_cast<std::size_t>(n));
        }
    }

    void send(const std::string& bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // piece_ caps each write; a full pty buffer makes the write fail, and the loop then
            // waits until the descriptor takes more.
            const ssize_t n = ::write(fd_, bytes.data() + done, std::min(piece_, bytes.size() - done));
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else
                waitFor(POLLOUT);
        }
    }

    void echoUntil(const std::atomic<bool>& stop) override
    {
        char buf[256];
        while (!stop.load()) {
            // The 100 ms timeout lets the loop see stop at least that often.
            if (!waitFor(POLLIN, 100))
                continue;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                send(std::string(buf, static_cast<std::size_t>(n)));
        }
    }

private:
    bool waitFor(short events, int timeoutMs = 100)
    {
        pollfd p{fd_, events, 0};
        // True when poll reports the descriptor ready or flagged before the timeout; false on a
        // timeout or a poll error.
        return ::poll(&p, 1, timeoutMs) > 0;
    }

    int fd_;
    std::size_t piece_;
};

// The plain loop writing in the engine's 256-byte pieces: what the pieces
// cost by themselves, and the measure of the engine's send side.
class PlainPieceSide : public PlainSide {
public:
    explicit PlainPieceSide(PtyPair& pty, int = 0) : PlainSide(pty, 0, 256) {}
};

// A fresh pty pair under COM1 for each measurement.
struct Rig {
    // Members are built before this body runs, so the pty exists when its slave is linked as port
    // Port; each Rig is fresh, so no bytes from an earlier measurement remain.
    Rig() { dir.link(Port, pty.slavePath()); }
    PtyPair pty;
    TemporaryComDir dir;
};

template <class S>
Transfer measureReceive(const std::string& data)
{
    Rig rig;
    // The side opens the linked port at construction, before the clock starts.
    S side(rig.pty);
    std::string got;
    got.reserve(data.size());
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    // The writer feeds the master while this thread receives on the slave; the clock stops when
    // the last byte is in, before the join.
    std::thread writer([&] { rig.pty.writeAll(data); });
    side.receive(got, data.size());
    const auto t1 = Clock::now();
    writer.join();
    // For example 8 MiB received in 0.5 s gives 16 MiB/s.
    const double mib = data.size() / 1048576.0;
    // The CPU count is the whole process's, so the writer thread and the engine's threads are
    // included.
    return {mib / seconds(t1 - t0), (cpuSeconds() - cpu0) / mib, got == data};
}

template <class S>
Transfer measureSend(const std::string& data)
{
    Rig rig;
    S side(rig.pty);
    std::string got;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    // The clock stops after the reader has every byte, so the send time includes delivery to the
    // master end; 120 s bounds a stalled transfer.
    std::thread reader([&] { got = rig.pty.readExactly(data.size(), 120s); });
    side.send(data);
    reader.join();
    const auto t1 = Clock::now();
    const double mib = data.size() / 1048576.0;
    return {mib / seconds(t1 - t0), (cpuSeconds() - cpu0) / mib, got == data};
}

// Round trips of 16 bytes in microseconds, sorted.
template <class S>
std::vector<double> measureEcho()
{
    Rig rig;
    S side(rig.pty, platform::EV_RXCHAR);  // an echo waits for received bytes only
    std::atomic<bool> stop{false};
    std::thread echo([&] { side.echoUntil(stop); });
    const std::string message(EchoBytes, 'e');
    std::vector<double> micros;
    for (int i = 0; i < EchoRounds; ++i) {
        const auto t0 = Clock::now();
        rig.pty.writeAll(message);
        // A wrong echo is reported, but its time is still kept and the run goes on.
        const std::string back = rig.pty.readExactly(EchoBytes, 10s);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (back != message)
            std::fprintf(stderr, "echo %d came back wrong: %zu bytes '%s'\n", i, back.size(), back.c_str());
    }
    stop = true;
    echo.join();
    // Sorted so percentile can index it.
    std::sort(micros.begin(), micros.end());
    return micros;
}

// Wake-ups and CPU of the process while it is left alone for a while.
IdleCost measureQuiet(int idleSeconds)
{
    std::this_thread::sleep_for(200ms);  // past the opening
    return testsupport::idleCost(std::chrono::seconds(idleSeconds));
}

IdleCost measureIdleEngine(int idleSeconds)
{
    Rig rig;
    // The port stays open, with nothing sent, until this scope ends after the measurement.
    EngineHandlerSide side(rig.pty);
    return measureQuiet(idleSeconds);
}

// A plain loop blocked in poll on the port, as an idle reader would be.
IdleCost measureIdlePlain(int idleSeconds)
{
    Rig rig;
    const int fd = ::open(rig.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A byte on this pipe ends the poll loop.
    int stop[2];
    if (fd < 0 || ::pipe(stop) != 0)
        return {-1, -1};
    std::thread loop([&] {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop[0], POLLIN, 0}};
        // No timeout: the loop wakes only on the port or the pipe, and ends on a pipe byte or a
        // poll error.
        while (::poll(fds, 2, -1) >= 0 && !(fds[1].revents & POLLIN)) {
        }
    });
    const IdleCost idle = measureQuiet(idleSeconds);
    [[maybe_unused]] const auto n = ::write(stop[1], "x", 1);
    loop.join();
    // Closed only after the join, so the loop never polls a closed descriptor.
    for (int f : {fd, stop[0], stop[1]})
        ::close(f);
    return idle;
}

constexpr int PingPongRounds = 1000;

// Pins the calling thread to one CPU.
void pinTo(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// The first CPU this process may run on.
int firstAllowedCpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                return cpu;
    // CPU 0 when the affinity cannot be read or is empty.
    return 0;
}

// Process CPU per round trip, in microseconds, of a turn passed between two
// threads pinned to one CPU: `serve` answers each `call`.
double pingPongCpuMicros(const std::function<void()>& call, const std::function<void()>& serve)
{
    // Both threads share one CPU, so every hand-off is a switch between the two threads on that
    // CPU.
    const int cpu = firstAllowedCpu();
    const double cpu0 = cpuSeconds();
    std::thread server([&] {
        pinTo(cpu);
        for (int i = 0; i < PingPongRounds; ++i)
            serve();
    });
    std::thread caller([&] {
        pinTo(cpu);
        for (int i = 0; i < PingPongRounds; ++i)
            call();
    });
    caller.join();
    server.join();
    // Process CPU, not wall time: 4 ms over 1000 rounds gives 4 us per round trip.
    return (cpuSeconds() - cpu0) * 1e6 / PingPongRounds;
}

double eventPingPong()
{
    platform::Event ping(false), pong(false);
    // call sets ping and waits on pong; serve waits on ping and sets pong, so each round trip is
    // two hand-offs.
    return pingPongCpuMicros([&] { ping.set(); pong.wait(); }, [&] { ping.wait(); pong.set(); });
}

// The same through two blocking eventfds: a write hands the turn over, a
// read waits for it.
double eventfdPingPong()
{
    // Blocking eventfds as counters: a write adds 1, and a read waits for a nonzero count and
    // resets it to 0.
    const int ping = ::eventfd(0, EFD_CLOEXEC), pong = ::eventfd(0, EFD_CLOEXEC);
    auto hand = [](int fd) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(fd, &one, sizeof one);
    };
    auto take = [](int fd) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto n = ::read(fd, &count, sizeof count);
    };
    const double micros = pingPongCpuMicros([&] { hand(ping); take(pong); }, [&] { take(ping); hand(pong); });
    ::close(ping);
    ::close(pong);
    return micros;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count the upper middle is taken: 4 values give the third smallest.
    return values[values.size() / 2];
}

double percentile(const std::vector<double>& sorted, double p)
{
    // The index is p times the count, rounded down and kept in range: 4000 samples at 0.99 give
    // index 3960.
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
}

const char* verdict(bool ok)
{
    return ok ? "met" : "MISSED";
}

struct Series {
    // rx, tx and their CPU vectors hold one value per round; echo pools every round trip of every
    // pass.
    std::vector<double> rx, tx, rxCpu, txCpu, echo;
    bool intact = true;

    template <class S>
    void runTransfers(const std::string& data)
    {
        const Transfer in = measureReceive<S>(data);
        const Transfer out = measureSend<S>(data);
        rx.push_back(in.mibPerSecond);
        tx.push_back(out.mibPerSecond);
        rxCpu.push_back(in.cpuPerMib);
        txCpu.push_back(out.cpuPerMib);
        // Stays false once any transfer in any round has come back changed.
        intact = intact && in.intact && out.intact;
    }

    template <class S>
    void runSend(const std::string& data)
    {
        const Transfer out = measureSend<S>(data);
        tx.push_back(out.mibPerSecond);
        txCpu.push_back(out.cpuPerMib);
        intact = intact && out.intact;
    }

    template <class S>
    void runEcho()
    {
        const std::vector<double> micros = measureEcho<S>();
        echo.insert(echo.end(), micros.begin(), micros.end());
        // Sorted again after each pass so percentile reads the pooled samples in order.
        std::sort(echo.begin(), echo.end());
    }
};

void printRatioRow(const char* measure, double plain, double engine, double worstRatio, bool higherIsBetter, const char* unit,
                   const char* target)
{
    const double ratio = engine / plain;
    // The ratio is engine over plain: with plain at 100 and the engine at 40 MiB/s it is 0.40x,
    // below the 0.5 receive floor, so the row says MISSED.
    const bool ok = higherIsBetter ? ratio >= worstRatio : ratio <= worstRatio;
    std::printf("| %s, %s | %.1f | %.1f | %.2fx | %s | %s |\n", measure, unit, plain, engine, ratio, target, verdict(ok));
}

}  // namespace

int main(int argc, char** argv)
{
    // At least one round, also when the argument is not a number.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::string data = pattern(BulkBytes);

    Series handler, plain, thread, plainPieces;
    std::vector<double> eventHandOff, eventfdHandOff;
    // The sides take turns within each round, so a change in the machine's load falls on all of
    // them alike.
    for (int round = 0; round < rounds; ++round) {
        eventHandOff.push_back(eventPingPong());
        eventfdHandOff.push_back(eventfdPingPong());
        handler.runTransfers<EngineHandlerSide>(data);
        plain.runTransfers<PlainSide>(data);
        thread.runTransfers<EngineThreadSide>(data);
        // The 256-byte plain loop only sends; it serves as the measure of the engine's send CPU.
        plainPieces.runSend<PlainPieceSide>(data);
        std::printf("round %d: receive %.1f / %.1f / %.1f MiB/s, send %.1f / %.1f / %.1f MiB/s (engine / plain / engine, own thread)\n",
                    round + 1, handler.rx.back(), plain.rx.back(), thread.rx.back(), handler.tx.back(), plain.tx.back(),
                    thread.tx.back());
    }
    // Two echo passes per side, so each pools 2 * EchoRounds round trips.
    for (int round = 0; round < 2; ++round) {
        handler.runEcho<EngineHandlerSide>();
        plain.runEcho<PlainSide>();
        thread.runEcho<EngineThreadSide>();
    }
    const IdleCost idleEngine = measureIdleEngine(idleSeconds);
    const IdleCost idlePlain = measureIdlePlain(idleSeconds);
    // Scales idle counts to 10 s: 5 idle seconds double them.
    const double idleScale = 10.0 / idleSeconds;

    std::printf("\n%d rounds of 8 MiB each way, %d echoes of 16 bytes per side, %d s idle; medians of the rounds\n\n",
                rounds, 2 * EchoRounds, idleSeconds);
    std::printf("| measure | plain loop | engine | ratio | target | |\n|---|---|---|---|---|---|\n");
    // The engine column is the handler side, which does its work in the notify closure as the
    // packet layer does.
    const double rxE = median(handler.rx), rxP = median(plain.rx), txE = median(handler.tx), txP = median(plain.tx);
    printRatioRow("receive", rxP, rxE, 0.5, true, "MiB/s", ">= 0.5x");
    printRatioRow("send", txP, txE, 0.25, true, "MiB/s", ">= 0.25x");
    std::printf("| slowest direction above 1 MiB/s | | %.1f | | >= 1 MiB/s | %s |\n", std::min(rxE, txE),
                verdict(std::min(rxE, txE) >= 1));
    printRatioRow("CPU per MiB received", median(plain.rxCpu) * 1000, median(handler.rxCpu) * 1000, 1.3, false, "ms", "<= 1.3x");
    printRatioRow("CPU per MiB sent", median(plain.txCpu) * 1000, median(handler.txCpu) * 1000, 3, false, "ms", "<= 3x");
    printRatioRow("CPU per MiB sent, plain loop in 256-byte pieces", median(plainPieces.txCpu) * 1000,
                  median(handler.txCpu) * 1000, 1.5, false, "ms", "<= 1.5x");
    printRatioRow("16-byte echo, median", percentile(plain.echo, 0.5), percentile(handler.echo, 0.5), 2, false, "us", "<= 2x");
    printRatioRow("16-byte echo, p99", percentile(plain.echo, 0.99), percentile(handler.echo, 0.99), 2, false, "us", "<= 2x");
    printRatioRow("hand-off on one CPU, CPU per round trip (bare eventfds / Events)", median(eventfdHandOff),
                  median(eventHandOff), 3, false, "us", "<= 3x");
    // The idle targets are absolute, not ratios to the plain loop.
    std::printf("| idle open, wake-ups per 10 s | %.0f | %.0f | | <= 300 | %s |\n", idlePlain.wakeUps * idleScale,
                idleEngine.wakeUps * idleScale, verdict(idleEngine.wakeUps * idleScale <= 300));
    std::printf("| idle open, CPU ms per 10 s | %.2f | %.2f | | <= 5 | %s |\n", idlePlain.cpuMs * idleScale,
                idleEngine.cpuMs * idleScale, verdict(idleEngine.cpuMs * idleScale <= 5));

    std::printf("\nThe same engine with the caller's own thread on the rings (no targets):\n\n");
    std::printf("| measure | plain loop | engine, own thread | ratio |\n|---|---|---|---|\n");
    std::printf("| receive, MiB/s | %.1f | %.1f | %.2fx |\n", rxP, median(thread.rx), median(thread.rx) / rxP);
    std::printf("| send, MiB/s | %.1f | %.1f | %.2fx |\n", txP, median(thread.tx), median(thread.tx) / txP);
    std::printf("| CPU per MiB received, ms | %.2f | %.2f | %.2fx |\n", median(plain.rxCpu) * 1000, median(thread.rxCpu) * 1000,
                median(thread.rxCpu) / median(plain.rxCpu));
    std::printf("| CPU per MiB sent, ms | %.2f | %.2f | %.2fx |\n", median(plain.txCpu) * 1000, median(thread.txCpu) * 1000,
                median(thread.txCpu) / median(plain.txCpu));
    std::printf("| 16-byte echo, median us | %.1f | %.1f | %.2fx |\n", percentile(plain.echo, 0.5), percentile(thread.echo, 0.5),
                percentile(thread.echo, 0.5) / percentile(plain.echo, 0.5));
    std::printf("| 16-byte echo, p99 us | %.1f | %.1f | %.2fx |\n", percentile(plain.echo, 0.99), percentile(thread.echo, 0.99),
                percentile(thread.echo, 0.99) / percentile(plain.echo, 0.99));

    std::printf("\nThe plain loop writing 256-byte pieces, as the engine does: %.1f MiB/s sent, %.2f ms CPU per MiB "
                "(%.2fx the plain loop's with large writes)\n",
                median(plainPieces.tx), median(plainPieces.txCpu) * 1000, median(plainPieces.txCpu) / median(plain.txCpu));

    // Only transfers decide the exit code; a wrong echo is just reported.
    const bool intact = handler.intact && plain.intact && thread.intact && plainPieces.intact;
    std::printf("\nall transfers intact: %s\n", intact ? "yes" : "NO");
    return intact ? 0 : 1;
}
