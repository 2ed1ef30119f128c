// The machine's serial device, on pseudo-terminals.
#include "platform/serial/PortOpeningTrace.h"
#include "platform/serial/PosixLineSettings.h"
#include "platform/serial/PosixSerialDevice.h"
#include "tests/platform/serial/TerminalSettings.h"
#include "tests/support/DebugTraceCapture.h"
#include "tests/support/ProcessSelf.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;
using testsupport::DebugTraceCapture;
using testsupport::PtyPair;
using testsupport::TemporaryComDir;

namespace {

// Builds a DCB from the given line fields. rtsCts turns on CTS output flow and RTS handshaking,
// and without it RTS is simply enabled. xonXoff switches software flow on for both directions, and
// the Xon and Xoff characters are always the same pair of values.
DCB lineSettings(std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits, bool rtsCts = false,
                 bool xonXoff = false)
{
    DCB dcb;
    dcb.BaudRate = baud;
    dcb.ByteSize = byteSize;
    dcb.Parity = parity;
    dcb.StopBits = stopBits;
    dcb.fOutxCtsFlow = rtsCts;
    dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutX = xonXoff;
    dcb.fInX = xonXoff;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

// Each test gets a fresh pseudo-terminal pair, with COM3 in a temporary COM folder linked to its
// slave side, and then opens that port by its "\\.\COM3" name. The opening may fail, so tests
// check device first and error holds why it failed. Members are destroyed in reverse order, so the
// device closes before the link and the pseudo-terminal go away.
class DeviceOnPty : public testing::Test {
protected:
    DeviceOnPty()
    {
        // The link must exist before the open below, because the port name is resolved through
        // this folder.
        comDir.link(3, pty.slavePath());
        device = PosixSerialDevice::open("\\\\.\\COM3", error);
    }

    PtyPair pty;
    TemporaryComDir comDir;
    std::error_code error;
    std::unique_ptr<SerialDevice> device;
    // Every wait and write in these tests takes this event; the last wait test sets it and gets
    // the Stopped outcome.
    Event stop{true};
};

// One row pairs the DCB given to the device with the decoded settings it should yield.
struct SettingsCase {
    DCB dcb;
    TerminalSettings expected;
};

// Because it derives from DeviceOnPty, every row gets its own pseudo-terminal and opened device.
class DeviceLineSettings : public DeviceOnPty, public testing::WithParamInterface<SettingsCase> {};

}  // namespace

// Compares field by field, so a failure names the field that differs. Raw mode is required
// whatever the wanted settings say.
void expectSettings(const TerminalSettings& actual, const TerminalSettings& want)
{
    EXPECT_EQ(actual.baud, want.baud);
    EXPECT_EQ(actual.byteSize, want.byteSize);
    EXPECT_EQ(actual.parity, want.parity);
    EXPECT_EQ(actual.oddParity, want.oddParity);
    EXPECT_EQ(actual.markOrSpace, want.markOrSpace);
    EXPECT_EQ(actual.twoStopBits, want.twoStopBits);
    EXPECT_EQ(actual.rtsCts, want.rtsCts);
    EXPECT_EQ(actual.xonOutput, want.xonOutput);
    EXPECT_EQ(actual.xonInput, want.xonInput);
    EXPECT_TRUE(actual.raw);
}

// Exercises only the translation, with no device: terminalLineFor turns the DCB into a terminal
// line, or gives nothing if it cannot, and decodeTerminalLine turns that line back into comparable
// flags.
TEST_P(DeviceLineSettings, BecomeTheTerminalsModeAndSpeed)
{
    const std::optional<TerminalLine> line = terminalLineFor(GetParam().dcb);
    ASSERT_TRUE(line);
    expectSettings(decodeTerminalLine(*line), GetParam().expected);
}

// A pseudo-terminal keeps all but byte size and the parity switch, which it
// fixes at 8 bits without parity.
TEST_P(DeviceLineSettings, ReachAPseudoTerminal)
{
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->setState(GetParam().dcb));
    // Reads the settings back through the slave path, not through the device, so the check covers
    // what the terminal actually holds.
    const auto actual = readTerminalSettings(pty.slavePath());
    ASSERT_TRUE(actual);
    TerminalSettings want = GetParam().expected;
    want.byteSize = 8;
    want.parity = false;
    expectSettings(*actual, want);
}

// Fields: baud, byte size, parity on, odd, mark/space, two stop bits, RTS/CTS, Xon out, Xon in, raw.
INSTANTIATE_TEST_SUITE_P(
    BaudSizeParityStopFlow, DeviceLineSettings,
    testing::Values(SettingsCase{lineSettings(19200, 8, NOPARITY, ONESTOPBIT), {19200, 8, false, false, false, false, false, false, false, true}},
                    SettingsCase{lineSettings(110, 5, ODDPARITY, ONE5STOPBITS), {110, 5, true, true, false, true, false, false, false, true}},
                    SettingsCase{lineSettings(14400, 6, EVENPARITY, TWOSTOPBITS), {14400, 6, true, false, false, true, false, false, false, true}},
                    SettingsCase{lineSettings(56000, 7, MARKPARITY, ONESTOPBIT), {56000, 7, true, true, true, false, false, false, false, true}},
                    SettingsCase{lineSettings(128000, 8, SPACEPARITY, ONESTOPBIT), {128000, 8, true, false, true, false, false, false, false, true}},
                    SettingsCase{lineSettings(256000, 8, NOPARITY, ONESTOPBIT, true), {256000, 8, false, false, false, false, true, false, false, true}},
                    SettingsCase{lineSettings(115200, 8, NOPARITY, ONESTOPBIT, false, true), {115200, 8, false, false, false, false, false, true, true, true}},
                    SettingsCase{lineSettings(57600, 8, NOPARITY, ONESTOPBIT, true, true), {57600, 8, false, false, false, false, true, true, true, true}}));

// Each DCB breaks one field of an otherwise valid line: baud 0, byte size 4 or 9, parity 5, stop
// bits 3. setState must refuse every one of them.
TEST_F(DeviceOnPty, RefusesSettingsNoLineCanHave)
{
    ASSERT_TRUE(device);
    for (const DCB& dcb : {lineSettings(0, 8, NOPARITY, ONESTOPBIT), lineSettings(9600, 4, NOPARITY, ONESTOPBIT),
                           lineSettings(9600, 9, NOPARITY, ONESTOPBIT), lineSettings(9600, 8, 5, ONESTOPBIT),
                           lineSettings(9600, 8, NOPARITY, 3)})
        EXPECT_FALSE(device->setState(dcb));
}

// While the fixture holds the port, a second opening fails as busy. Once the device is released,
// opening succeeds and error is cleared again.
TEST_F(DeviceOnPty, OpensOnlyOnceAtATime)
{
    ASSERT_TRUE(device);
    const std::size_t descriptors = testsupport::openDescriptorCount();
    EXPECT_FALSE(PosixSerialDevice::open("\\\\.\\COM3", error));
    EXPECT_EQ(error, std::errc::device_or_resource_busy);
    EXPECT_EQ(testsupport::openDescriptorCount(), descriptors);  // the refused opening closed what it opened
    device.reset();
    EXPECT_TRUE(PosixSerialDevice::open("\\\\.\\COM3", error));
    EXPECT_FALSE(error);
}

// Another program holds the device by its lock alone, as the exclusive
// opening of this one does too.
TEST_F(DeviceOnPty, APortInUseByAnotherProgramIsTracedAsSuchWithTheSystemsReason)
{
    // Releases the fixture's own opening, so the only lock left on the port is the one taken
    // below.
    device.reset();
    // O_NOCTTY keeps the test process from taking the pseudo-terminal as its controlling terminal.
    const int holder = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // Capture starts only now, so the single trace compared below comes from the refused opening.
    DebugTraceCapture capture;
    EXPECT_FALSE(PosixSerialDevice::open("\\\\.\\COM3", error));
    EXPECT_EQ(error, std::errc::device_or_resource_busy);
    // The trace gives the port name, the path it resolved to, the meaning, the call that failed
    // and the system's own text and number.
    EXPECT_EQ(capture.traces(), DebugTraceCapture::line("COM3 (" + comDir.path() +
                                                        "/COM3) is in use by another program: flock failed: "
                                                        "Resource temporarily unavailable (11)"));
    ::close(holder);
}

// What each reason of a failed opening tells the user; a refused second
// holder reads as in use whichever call refused it.
TEST(PortOpeningTrace, TellsWhatTheSystemsReasonMeans)
{
    const std::pair<int, const char*> cases[] = {
        {EBUSY, "is in use by another program"}, {EWOULDBLOCK, "is in use by another program"},
        {EACCES, "is not yours to open"},         {EPERM, "is not yours to open"},
        {ENOENT, "has no device"},                {ENODEV, "has no device"},
        {ENXIO, "has no device"},                 {ENOTTY, "is no serial device"},
        {EIO, "cannot be opened"},
    };
    // The error number is streamed with each check, so a failing row says which errno it was.
    for (const auto& [number, meaning] : cases)
        EXPECT_EQ(openingFailureMeaning(std::error_code(number, std::system_category())), meaning) << number;
}

// A name with no link, one that is not a COM port, a malformed one and an empty one all fail with
// no_such_device.
TEST_F(DeviceOnPty, UnknownPortsAndDevicesThatCannotServeDoNotOpenAndSayWhy)
{
    for (const char* path : {"\\\\.\\COM4", "\\\\.\\LPT1", "COMx", ""}) {
        EXPECT_FALSE(PosixSerialDevice::open(path, error)) << path;
        EXPECT_EQ(error, std::errc::no_such_device) << path;
    }
    // The bare "COM7" form is accepted too. The link resolves to a device, but that device is not
    // a terminal, so the failure is ENOTTY rather than no_such_device.
    comDir.link(7, "/dev/null");
    EXPECT_FALSE(PosixSerialDevice::open("COM7", error));
    EXPECT_EQ(error, std::errc::inappropriate_io_control_operation) << "not a terminal: " << error.message();
}

TEST_F(DeviceOnPty, PseudoTerminalLinesReadAsOffAndCannotBeSet)
{
    ASSERT_TRUE(device);
    // The 0xFF seed shows that modemStatus really wrote the status: on a pseudo-terminal every
    // modem line reads as off.
    std::uint32_t status = 0xFF;
    EXPECT_TRUE(device->modemStatus(status));
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(device->escape(SETDTR));
    EXPECT_FALSE(device->escape(CLRRTS));
}

// Transmit-empty is not reported while nothing has been written, so the first wait sees only
// received bytes.
TEST_F(DeviceOnPty, ReportsReceivedBytesAndTransmitEmpty)
{
    ASSERT_TRUE(device);
    device->setEventMask(EV_RXCHAR | EV_TXEMPTY);
    ASSERT_TRUE(pty.writeAll("abc"));
    WaitResult result = device->waitEvent(stop);
    EXPECT_EQ(result.outcome, WaitOutcome::Events);
    EXPECT_EQ(result.mask, EV_RXCHAR);
    EXPECT_EQ(device->bytesWaiting(), 3);
    char buf[8];
    char more[8];
    EXPECT_EQ(device->read(buf, 2, more, 8), 3) << "one call fills the first piece, then the second";
    EXPECT_EQ(std::string(buf, 2) + more[0], "abc");
    EXPECT_EQ(device->read(buf, 8), 0);  // nothing waits: no failure

    // Once the write has finished, the next wait reports only transmit-empty, and the master side
    // receives the bytes.
    EXPECT_EQ(device->write("xyz", 3, stop).written, 3);
    result = device->waitEvent(stop);
    EXPECT_EQ(result.mask, EV_TXEMPTY);
    EXPECT_EQ(pty.readExactly(3), "xyz");
}

TEST_F(DeviceOnPty, WaitEndsOnStopOnWakeAndOnANewMask)
{
    ASSERT_TRUE(device);
    device->setEventMask(EV_RXCHAR);
    // After 50 ms another thread widens the mask. The wait already in progress returns Events with
    // an empty mask, which tells a mask change apart from a real event.
    std::thread changer([&] {
        std::this_thread::sleep_for(50ms);
        device->setEventMask(EV_RXCHAR | EV_ERR);
    });
    const WaitResult changed = device->waitEvent(stop);  // a mask change ends a wait in progress
    EXPECT_EQ(changed.outcome, WaitOutcome::Events);
    EXPECT_EQ(changed.mask, 0u);
    changer.join();

    Event wake{false};
    ASSERT_TRUE(pty.writeAll("held"));
    std::thread waker([&] {
        std::this_thread::sleep_for(50ms);
        wake.set();
    });
    // With a wake event given, bytes waiting are not reported.
    EXPECT_EQ(device->waitEvent(stop, &wake).outcome, WaitOutcome::Woken);
    waker.join();

    // The never event is not set by anything, so only the stopper can end this wait.
    std::thread stopper([&] {
        std::this_thread::sleep_for(50ms);
        stop.set();
    });
    Event never{false};
    EXPECT_EQ(device->waitEvent(stop, &never).outcome, WaitOutcome::Stopped);
    stopper.join();
}

// Closing the master end makes the wait fail with EV_ERR in its mask. From then on read returns
// -1, unlike the 0 it returns when merely nothing is waiting.
TEST_F(DeviceOnPty, LostOtherEndFailsTheWaitWithAnError)
{
    ASSERT_TRUE(device);
    device->setEventMask(EV_RXCHAR | EV_ERR);
    pty.closeMaster();
    const WaitResult result = device->waitEvent(stop);
    EXPECT_EQ(result.outcome, WaitOutcome::Failed);
    EXPECT_TRUE(result.mask & EV_ERR);
    char buf[4];
    EXPECT_EQ(device->read(buf, 4), -1);
}
