// The engine on real pseudo-terminals: it opens the slave through a COM link,
// the test plays the other end on the master.
#include "comm/TComm32.h"
#include "tests/comm/NotifyRecorder.h"
#include "tests/support/DebugTraceCapture.h"
#include "tests/support/ProcessSelf.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WaitUntil.h"

#include "base/text/TAppLang.h"
#include "platform/events/Event.h"
#include "platform/serial/SerialTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using KestrumComm32::EComm32Error;
using KestrumComm32::TComm32;
using testsupport::DebugTraceCapture;
using testsupport::PtyPair;
using testsupport::TemporaryComDir;

namespace {

// The fixture links this port number to the pseudo-terminal's slave; Port + 1 and Port + 2 are
// used for ports that are missing or linked elsewhere, and the trace notes expect them as COM8 and
// COM9.
constexpr int Port = 7;

// Builds size bytes whose values depend on position and seed, so a lost, repeated or swapped block
// shows when compared; the i / 251 term shifts the sequence every 251 bytes so it does not repeat
// every 256. With seed 1, byte 0 is 1, byte 1 is 32, and byte 251 is (7781 + 1 + 1) & 0xFF = 103.
std::string pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed + i / 251) & 0xFF);
    return bytes;
}

// Reads through the engine until count bytes came or the time is up.
std::string readFromEngine(TComm32& comm, std::size_t count, std::chrono::milliseconds timeout = testsupport::GenerousWait)
{
    std::string bytes;
    char buf[4096];
    testsupport::waitUntil(
        [&] {
            // waitUntil calls the predicate again after each false, and bytes persists across
            // calls, so an empty read returns false and the next call goes on where it stopped; on
            // timeout the partial bytes are returned for the caller to compare.
            while (bytes.size() < count) {
                // Asks for no more than the buffer holds and no more than is still missing, so no
                // byte past count is taken from the engine.
                const long n = comm.Read(buf, static_cast<long>(std::min(sizeof buf, count - bytes.size())));
                if (n <= 0)
                    return false;
                bytes.append(buf, static_cast<std::size_t>(n));
            }
            return true;
        },
        timeout);
    return bytes;
}

// Queues all bytes through the engine, waiting while the send ring is full.
bool writeThroughEngine(TComm32& comm, const std::string& bytes, std::chrono::milliseconds timeout = testsupport::GenerousWait)
{
    std::size_t done = 0;
    // True only if every byte was accepted in time; bytes accepted before a timeout stay queued in
    // the engine.
    return testsupport::waitUntil(
        [&] {
            // done lives outside the predicate, so accepted bytes are not queued twice on a retry;
            // a Write of zero means the send ring is full, and a later try may find room once the
            // write thread has drained some.
            while (done < bytes.size()) {
                const long n = comm.Write(bytes.data() + done, static_cast<long>(bytes.size() - done));
                if (n <= 0)
                    return false;
                done += static_cast<std::size_t>(n);
            }
            return true;
        },
        timeout);
}

// Waits until the receive ring holds at least count bytes.
bool receiveRingHolds(TComm32& comm, long count)
{
    // Uses waitUntil's default time and only looks at the ring's fill, so no byte is consumed.
    return testsupport::waitUntil([&] { return comm.fGetInQueue()->fGetUsed() >= count; });
}

// Returns 0 when Open succeeds, which leaves the port open for the caller to close; otherwise the
// code of the thrown error.
int errorCodeOfOpen(TComm32& comm)
{
    try {
        comm.Open();
    } catch (const EComm32Error& e) {
        return e.ErrorCode;
    }
    return 0;
}

// The system error carried by the failing Open, or an empty error_code when Open succeeded and
// left the port open.
std::error_code systemErrorOfOpen(TComm32& comm)
{
    try {
        comm.Open();
    } catch (const EComm32Error& e) {
        return e.SystemError;
    }
    return {};
}

class EngineOnPty : public testing::Test {
protected:
    EngineOnPty()
    {
        // Open reaches the device through this link, so it must exist before any test opens port
        // 7.
        comDir.link(Port, pty.slavePath());
        comm.fSetPortNo(Port);
        // attach runs once every member is built; comm is declared last, so it is destroyed before
        // the recorder it reports to and the pseudo-terminal it may hold.
        recorder.attach(comm);
    }

    PtyPair pty;
    TemporaryComDir comDir;
    NotifyRecorder recorder;
    TComm32 comm;
};

}  // namespace

TEST_F(EngineOnPty, OpenOnAnOpenEngineAndCloseOnAClosedOneDoNothing)
{
    // Each handler counts only calls whose sender is this engine.
    int afterOpen = 0, beforeClose = 0;
    comm.fSetOnAfterOpen([&](void* sender) { afterOpen += sender == &comm; });
    comm.fSetOnBeforeClose([&](void* sender) { beforeClose += sender == &comm; });

    comm.Open();
    // A second Open on an active engine must not reopen or raise the after-open handler or the
    // open events again.
    comm.Open();
    EXPECT_TRUE(comm.fGetActive());
    EXPECT_NE(comm.fGetHandle(), nullptr);
    EXPECT_EQ(afterOpen, 1);
    // The OpenCloseEvents mask is reported once at open and once at close, hence 1 here and 2
    // after Close.
    EXPECT_EQ(recorder.countWith(TComm32::OpenCloseEvents), 1);

    comm.Close();
    EXPECT_NO_THROW(comm.Close());
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_EQ(comm.fGetHandle(), nullptr);
    EXPECT_EQ(beforeClose, 1);
    EXPECT_EQ(recorder.countWith(TComm32::OpenCloseEvents), 2);
}

TEST_F(EngineOnPty, MissingPortThrowsCodeFourAndLeavesNoThreadRunning)
{
    // Language 1 gives the English text compared below; the global setting is not put back here.
    TKestrumFuncs::AppLang.LangType = 1;
    const std::size_t threadsBefore = testsupport::liveThreadCount();
    // No link exists for port 8; the unchanged thread count and empty event list show that the
    // failed open left nothing running and reported nothing.
    comm.fSetPortNo(Port + 1);
    try {
        comm.Open();
        FAIL() << "opened a missing port";
    } catch (const EComm32Error& e) {
        EXPECT_EQ(e.ErrorCode, KestrumComm32::ecOpenPort);
        EXPECT_EQ(e.Message(), "Cannot open COM port");
        EXPECT_EQ(e.SystemError, std::errc::no_such_device);
    }
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_EQ(testsupport::liveThreadCount(), threadsBefore);
    EXPECT_TRUE(recorder.masks().empty());
}

TEST_F(EngineOnPty, FailedOpenStepsThrowTheirCodeAndLeaveThePortFree)
{
    comm.fGetDCB().ByteSize = 9;  // no line has it: the settings step fails
    EXPECT_EQ(errorCodeOfOpen(comm), KestrumComm32::ecSetParameters);
    EXPECT_EQ(systemErrorOfOpen(comm), std::errc::invalid_argument);
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_TRUE(recorder.masks().empty());
    comm.fGetDCB().ByteSize = 8;
    EXPECT_EQ(errorCodeOfOpen(comm), 0);  // the failed attempt let go of the device
    comm.Close();
    recorder.clear();

    // A send ring without size makes Open fail with code 3; once the receive ring also has no size
    // the code is 2, so that case takes precedence.
    comm.fGetOutQueue()->fSetBufSize(0);
    EXPECT_EQ(errorCodeOfOpen(comm), 3);
    comm.fGetInQueue()->fSetBufSize(0);
    EXPECT_EQ(errorCodeOfOpen(comm), 2);
    EXPECT_TRUE(recorder.masks().empty());
}

TEST_F(EngineOnPty, APortTheUserMayNotOpenKeepsThatReasonBesideCodeFour)
{
    TKestrumFuncs::AppLang.LangType = 1;
    // The engine takes the function that opens the device by name; this one refuses with
    // permission denied, and Open must keep that reason as SystemError beside code 4.
    TComm32 refused([](const std::string&, std::error_code& error) -> std::unique_ptr<platform::SerialDevice> {
        error = std::make_error_code(std::errc::permission_denied);
        return nullptr;
    });
    try {
        refused.Open();
        FAIL() << "opened a port it may not";
    } catch (const EComm32Error& e) {
        EXPECT_EQ(e.ErrorCode, KestrumComm32::ecOpenPort);
        EXPECT_EQ(e.SystemError, std::errc::permission_denied);
        EXPECT_EQ(e.Message(), "Cannot open COM port");
    }
}

TEST_F(EngineOnPty, WithDebugSetFailedOpeningsAndSwallowedHandlerExceptionsAreTracedOneLineEach)
{
    // Port 8 leads to /dev/null, which opens but is not a terminal, so Open fails at the isatty
    // check.
    comDir.link(Port + 1, "/dev/null");
    TComm32 notATerminal;
    notATerminal.fSetPortNo(Port + 1);
    // The device is reached through a link of the test's own, removed with
    // it: the pseudo-terminal's number may be taken again at once by another
    // process, and must not bring the port back.
    auto vanishing = std::make_unique<PtyPair>();
    const std::string alias = comDir.path() + "/vanishing-tty";
    std::filesystem::create_symlink(vanishing->slavePath(), alias);
    comDir.link(Port + 2, alias);
    TComm32 vanished;
    vanished.fSetPortNo(Port + 2);
    ASSERT_EQ(errorCodeOfOpen(vanished), 0);  // the port was known while its device lived
    vanished.Close();
    // With the pair destroyed and the alias removed, COM9's link leads nowhere, so its next open
    // fails with no such device.
    vanishing.reset();
    std::filesystem::remove(alias);
    // The main engine's handler always throws; the engine must catch the exception and, with
    // tracing on, write one line about it.
    comm.fSetOnCommNotify([](void*, int) { throw std::runtime_error("handler fault"); });
    // The first round has tracing off and expects no output at all; the second expects each of the
    // three notes as a whole trace line.
    for (bool tracing : {false, true}) {
        SCOPED_TRACE(tracing);
        DebugTraceCapture capture(tracing);
        EXPECT_EQ(errorCodeOfOpen(notATerminal), KestrumComm32::ecOpenPort);
        EXPECT_EQ(errorCodeOfOpen(vanished), KestrumComm32::ecOpenPort);
        comm.Open();  // reports the line events to the throwing handler
        comm.Close();
        const std::string traces = capture.traces();
        if (!tracing) {
            EXPECT_EQ(traces, "");
            continue;
        }
        for (const std::string& note :
             {"COM8 (" + comDir.path() + "/COM8) is no serial device: isatty failed: Inappropriate ioctl for device (25)",
              std::string("COM9 has no device: open failed: No such device (19)"),
              std::string("the engine's notify closure swallowed an exception: handler fault")})
            EXPECT_NE(traces.find(DebugTraceCapture::line(note)), std::string::npos) << traces;
    }
}

TEST_F(EngineOnPty, CloseReportsAReadThreadStuckInItsClosureAndThePortRecoversWhenItEnds)
{
    // Owned by the closure, so they live as long as the thread that may still use them.
    auto inside = std::make_shared<platform::Event>(true);
    auto release = std::make_shared<platform::Event>(true);
    // The closure runs on the read thread: on received bytes it signals inside and then blocks
    // until release is set, so that thread cannot end.
    comm.fSetOnCommNotify([inside, release](void*, int mask) {
        if (mask & platform::EV_RXCHAR) {
            inside->set();
            release->wait();
        }
    });
    comm.Open();
    ASSERT_TRUE(pty.writeAll("x"));
    ASSERT_TRUE(inside->wait(10000));
    try {
        // Close gives up waiting for the blocked read thread and throws code 13, yet still marks
        // the engine inactive and drops the handle.
        comm.Close();
        FAIL() << "Close waited for a thread that cannot end";
    } catch (const EComm32Error& e) {
        EXPECT_EQ(e.ErrorCode, 13);
    }
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_EQ(comm.fGetHandle(), nullptr);

    release->set();
    // The stuck thread held the port; once it ends, the port opens again.
    int code = -1;
    // Open answers 4 while the stuck thread still holds the device; waitUntil's result is not
    // checked, so code keeps the last attempt and anything but 0 fails below.
    testsupport::waitUntil([&] { return (code = errorCodeOfOpen(comm)) != 4; });
    EXPECT_EQ(code, 0);
}

TEST_F(EngineOnPty, PortOpenInAnotherEngineThrowsCodeFourUntilThatOneCloses)
{
    // A second engine on the same port is refused with code 4 and busy while the first holds it,
    // and opens once the first has closed.
    TComm32 other;
    other.fSetPortNo(Port);
    comm.Open();
    EXPECT_EQ(errorCodeOfOpen(other), 4);
    EXPECT_EQ(systemErrorOfOpen(other), std::errc::device_or_resource_busy);
    EXPECT_FALSE(other.fGetActive());
    comm.Close();
    EXPECT_EQ(errorCodeOfOpen(other), 0);
}

TEST_F(EngineOnPty, PortHeldByAnotherProcessThrowsCodeFour)
{
    // ready carries the child's result of taking the lock; release lets the child exit once the
    // parent closes its write end.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const char* const slave = pty.slavePath().c_str();
    const pid_t child = ::fork();
    if (child == 0) {
        // System calls only: the engine's threads may hold locks (tests/support/Forking.h).
        ::close(release[1]);
        const int fd = ::open(slave, O_RDWR | O_NOCTTY);
        // The child reports '1' only if it both opened the slave and took an exclusive lock
        // without waiting.
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
        [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
        char c;
        [[maybe_unused]] auto r = ::read(release[0], &c, 1);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    // With that lock held by another process the engine answers code 4 and device or resource
    // busy, as for a port held by another engine.
    EXPECT_EQ(errorCodeOfOpen(comm), 4);
    EXPECT_EQ(systemErrorOfOpen(comm), std::errc::device_or_resource_busy);

    ::close(release[1]);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0]})
        ::close(fd);
    // Closing release's write end let the child's read return and the child exit, dropping its
    // lock, so the open now succeeds.
    EXPECT_EQ(errorCodeOfOpen(comm), 0);
}

TEST_F(EngineOnPty, BytesQueuedWhileClosedGoOutAtTheFirstWriteAfterOpen)
{
    const std::string bytes = pattern(10000, 1);
    // The 8192-byte send ring takes 8191 of the 10000 bytes even while the port is closed; the
    // rest is refused.
    EXPECT_EQ(comm.Write(bytes.data(), 10000), 8191);

    comm.Open();
    EXPECT_EQ(pty.readExactly(1, 300ms), "");  // Open alone does not start sending
    comm.Write(bytes.data(), 1);                // the ring is full: nothing more is taken, but the write thread wakes
    // Only the queued 8191 bytes arrive, in order; the one-byte Write added nothing.
    EXPECT_EQ(pty.readExactly(8191), bytes.substr(0, 8191));
}

TEST_F(EngineOnPty, BytesFromTheLineArriveThroughReadAndAreReportedAsReceived)
{
    comm.Open();
    ASSERT_TRUE(pty.writeAll("hello"));
    EXPECT_TRUE(recorder.waitFor(platform::EV_RXCHAR));
    EXPECT_EQ(readFromEngine(comm, 5), "hello");
}

TEST_F(EngineOnPty, OneMebibyteEachWayArrivesWholeAndInOrder)
{
    comm.Open();
    const std::string out = pattern(1 << 20, 2);
    const std::string in = pattern(1 << 20, 3);

    std::string received;
    // The reader runs beside the write because the line fills up when nobody reads the master, and
    // the engine could not send the rest.
    std::thread reader([&] { received = pty.readExactly(out.size(), 60s); });
    EXPECT_TRUE(writeThroughEngine(comm, out, 60s));
    reader.join();
    // Comparing with == keeps a failure message to the sizes instead of printing both mebibyte
    // strings.
    EXPECT_TRUE(received == out) << "sent " << received.size() << " of " << out.size() << " bytes intact";

    // The engine's receive ring holds only 8191 bytes, so the writer can finish only while the
    // engine is being read here at the same time.
    std::thread writer([&] { pty.writeAll(in); });
    const std::string got = readFromEngine(comm, in.size(), 60s);
    writer.join();
    EXPECT_TRUE(got == in) << "received " << got.size() << " of " << in.size() << " bytes intact";
}

TEST_F(EngineOnPty, SlowReaderLosesNothingTheLineDelivered)
{
    comm.Open();
    const std::string in = pattern(64 * 1024, 4);
    std::thread writer([&] { pty.writeAll(in); });
    // Once the ring holds 8191 bytes, the rest of the 64 KiB must wait in the line rather than be
    // dropped.
    EXPECT_TRUE(receiveRingHolds(comm, 8191));
    std::this_thread::sleep_for(200ms);  // the ring stays full while the line keeps sending
    const std::string got = readFromEngine(comm, in.size(), 60s);
    writer.join();
    EXPECT_TRUE(got == in) << "received " << got.size() << " of " << in.size() << " bytes intact";
}

TEST_F(EngineOnPty, DisabledWritingRefusesDataButCommandsStillGo)
{
    comm.Open();
    // With writing disabled Write accepts nothing, but Command still queues and sends its string.
    comm.fSetDisableWrite(true);
    EXPECT_EQ(comm.Write("data", 4), 0);
    EXPECT_EQ(comm.Command("AT\r"), 3);
    EXPECT_EQ(pty.readExactly(3), "AT\r");
}

TEST_F(EngineOnPty, OpenClearsTheWriteDisable)
{
    comm.fSetDisableWrite(true);
    comm.Open();
    EXPECT_FALSE(comm.fGetDisableWrite());
}

TEST_F(EngineOnPty, FlowControlFiveReadsBackAsFourAndInitModemSendsItWithTheAutoAnswer)
{
    comm.fSetFCtrl(TComm32::FlowTranXonXoff);
    // Flow control 5 is stored as XON/XOFF: it reads back as 4 and sets both XON/XOFF flags of the
    // DCB.
    EXPECT_EQ(comm.fGetFCtrl(), TComm32::FlowXonXoff);
    EXPECT_TRUE(comm.fGetDCB().fOutX && comm.fGetDCB().fInX);
    comm.fSetAutoAnswer(3);
    comm.Open();
    // InitModem sends &K4 for that flow control and S0=3 for the auto-answer count, 12 bytes with
    // the carriage return.
    comm.InitModem();
    EXPECT_EQ(pty.readExactly(12), "ATE0&K4S0=3\r");
    comm.ResetModem();
    EXPECT_EQ(pty.readExactly(4), "ATZ\r");
}

TEST_F(EngineOnPty, SettingFlowControlClosesThePort)
{
    comm.Open();
    // Changing flow control on an open port closes it and stores the new setting, here RTS
    // handshaking in the DCB.
    comm.fSetFCtrl(TComm32::FlowRtsCts);
    EXPECT_FALSE(comm.fGetActive());
    EXPECT_EQ(comm.fGetFCtrl(), TComm32::FlowRtsCts);
    EXPECT_EQ(comm.fGetDCB().fRtsControl, platform::RTS_CONTROL_HANDSHAKE);
}

TEST_F(EngineOnPty, PurgeEmptiesTheReceiveRing)
{
    comm.Open();
    ASSERT_TRUE(pty.writeAll("stale"));
    ASSERT_TRUE(recorder.waitFor(platform::EV_RXCHAR));
    ASSERT_TRUE(receiveRingHolds(comm, 5));
    // PurgeRead empties the receive ring, and bytes that come from the line afterwards are still
    // delivered.
    comm.PurgeRead(false);
    EXPECT_EQ(comm.fGetInQueue()->fGetUsed(), 0);
    ASSERT_TRUE(pty.writeAll("fresh"));
    EXPECT_EQ(readFromEngine(comm, 5), "fresh");
}

TEST_F(EngineOnPty, LostOtherEndIsReportedWithoutSpinningAndThePortOpensAgain)
{
    comm.Open();
    EXPECT_FALSE(comm.fGetDeviceLost());
    // The process's CPU time is taken before the loss; spinning on the dead line would use most of
    // the following second.
    const double cpuBefore = testsupport::cpuSeconds();
    pty.closeMaster();
    pty.closeSlave();
    // Closing both ends of the pair makes the engine report EV_ERR and flag the device as lost.
    EXPECT_TRUE(recorder.waitFor(platform::EV_ERR));
    EXPECT_TRUE(comm.fGetDeviceLost());
    // A write to the vanished line must not spin either; more than a chunk,
    // so the ring still holds bytes meant for the lost device.
    const std::string meantForTheLostDevice(1000, 'L');
    comm.Write(meantForTheLostDevice.data(), 1000);
    std::this_thread::sleep_for(1s);
    // Less than 0.2 s of CPU over about a second of waiting shows that neither side loops on the
    // dead line.
    EXPECT_LT(testsupport::cpuSeconds() - cpuBefore, 0.2);

    EXPECT_NO_THROW(comm.Close());
    EXPECT_EQ(comm.fGetOutQueue()->fGetUsed(), 0) << "nothing meant for the lost device is kept";
    EXPECT_TRUE(comm.fGetDeviceLost()) << "until the next open";
    // Unlike bytes queued after a normal close, bytes written after the loss are not sent at the
    // next open: the replacement receives only fresh.
    comm.Write("stale", 5);

    PtyPair replacement;
    // The same port number now leads to a new pseudo-terminal; Open clears the lost flag.
    comDir.link(Port, replacement.slavePath());
    comm.Open();
    EXPECT_FALSE(comm.fGetDeviceLost());
    comm.Write("fresh", 5);
    EXPECT_EQ(replacement.readExactly(5), "fresh") << "what was queued after the loss went with it";
    ASSERT_TRUE(replacement.writeAll("again"));
    EXPECT_EQ(readFromEngine(comm, 5), "again");
}

TEST_F(EngineOnPty, BytesQueuedWhileTheUserHasThePortClosedWaitForItsNextOpen)
{
    comm.Open();
    comm.Close();
    // After a normal close, bytes written while closed are kept and go out once a Write after the
    // next Open wakes the write thread.
    comm.Write("waits", 5);
    comm.Open();
    comm.Write("!", 1);
    EXPECT_EQ(pty.readExactly(6), "waits!");
}

TEST_F(EngineOnPty, NotifyClosureMayCloseThePort)
{
    platform::Event closed(true);
    std::atomic<bool> once{false};
    // The closure closes the engine from inside its own event delivery; once makes only the first
    // received-bytes event do so.
    comm.fSetOnCommNotify([&](void* sender, int mask) {
        if ((mask & platform::EV_RXCHAR) && !once.exchange(true)) {
            static_cast<TComm32*>(sender)->Close();
            closed.set();
        }
    });
    comm.Open();
    ASSERT_TRUE(pty.writeAll("bye"));
    ASSERT_TRUE(closed.wait(10000));
    EXPECT_FALSE(comm.fGetActive());
    comm.Open();  // the port is free again
    EXPECT_TRUE(comm.fGetActive());
}

TEST_F(EngineOnPty, ClosingKeepsBytesInBothRings)
{
    comm.Open();
    ASSERT_TRUE(pty.writeAll("kept"));
    ASSERT_TRUE(receiveRingHolds(comm, 4));
    // Nobody reads the other end: the line fills up, then the send ring.
    EXPECT_FALSE(writeThroughEngine(comm, pattern(1 << 20, 5), 1s));
    // The send ring stops at 8191 bytes once the line no longer takes any.
    ASSERT_EQ(comm.fGetOutQueue()->fGetUsed(), 8191);
    comm.Close();
    // Close leaves both rings alone: the 8191 unsent bytes stay queued and the received bytes can
    // still be read with the port closed.
    EXPECT_EQ(comm.fGetOutQueue()->fGetUsed(), 8191);
    EXPECT_EQ(readFromEngine(comm, 4), "kept");
}
