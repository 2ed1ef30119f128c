/*
 * Drives an exclusively opened terminal as a SerialDevice. open resolves the COM name, opens and
 * locks the device, and records the first modem lines and line-error count. setEventMask, write
 * and waitEvent work together through wake_, maskGeneration_ and transmitPending_, so a wait in
 * one thread returns when another thread changes the mask or finishes a write. waitEvent polls the
 * stop, wake_, device and caller's wake descriptors together. For modem-line and error events it
 * also looks every LineWatchMs, because the driver signals neither. lastLines_ and lastErrorCount_
 * are touched only by open and by the waiting thread.
 */
#include "platform/serial/PosixSerialDevice.h"

#include "platform/serial/ComPorts.h"
#include "platform/serial/DebugTrace.h"
#include "platform/serial/PosixLineSettings.h"
#include "platform/serial/PortOpeningTrace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The events that need watchPeriodMs's periodic look; EV_ERR joins them there.
constexpr std::uint32_t LineEvents = EV_CTS | EV_DSR | EV_RLSD;
// How often a wait looks at the modem lines and error counters of a port that
// has them: the driver offers no readiness signal for either.
constexpr int LineWatchMs = 100;

// Each input line: its terminal bit, its modem-status bit, the event of its change.
struct InputLine {
    int terminalBit;
    std::uint32_t statusBit;
    std::uint32_t changeEvent;
};

// modemBits and lineChangeEvents both walk this table, so an entry added here maps both ways; the
// ring line's 0 event means its changes raise nothing.
constexpr InputLine InputLines[] = {
    {TIOCM_CTS, MS_CTS_ON, EV_CTS},
    {TIOCM_DSR, MS_DSR_ON, EV_DSR},
    {TIOCM_RNG, MS_RING_ON, 0},  // a ring is found by the engine's timer, not reported here
    {TIOCM_CD, MS_RLSD_ON, EV_RLSD},
};

std::uint32_t modemBits(int lines)
{
    std::uint32_t status = 0;
    for (const InputLine& line : InputLines)
        if (lines & line.terminalBit)
            status |= line.statusBit;
    return status;
}

std::uint32_t lineChangeEvents(std::uint32_t changedStatus)
{
    std::uint32_t events = 0;
    for (const InputLine& line : InputLines)
        if (changedStatus & line.statusBit)
            events |= line.changeEvent;
    return events;
}

// Line errors counted by the driver so far; -1 where it keeps no count.
long lineErrorCount(int fd)
{
    serial_icounter_struct counts{};
    if (::ioctl(fd, TIOCGICOUNT, &counts) != 0)
        return -1;
    // The five counters are summed so lineChanges only has to see whether the total grew: 3 frame
    // errors and 1 overrun give 4.
    return static_cast<long>(counts.frame) + counts.overrun + counts.parity + counts.brk + counts.buf_overrun;
}

std::error_code lastSystemError()
{
    return {errno, std::system_category()};
}

// The call of an opening that failed, and the system's reason.
struct OpeningFailure {
    const char* call = nullptr;
    std::error_code error;
};

// Opens the device exclusively. Root passes TIOCEXCL, so an advisory lock
// keeps two holders apart as well.
int openExclusive(const std::string& path, OpeningFailure& failure)
{
    // O_NONBLOCK keeps open from waiting for carrier and makes reads and writes return EAGAIN
    // instead of blocking. O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = {"open", lastSystemError()};
        return -1;
    }
    // A non-terminal fails here with ENOTTY, which openingFailureMeaning reads as no serial
    // device. flock with LOCK_NB fails with EWOULDBLOCK when another process holds the lock.
    if (!::isatty(fd))
        failure = {"isatty", lastSystemError()};
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        failure = {"flock", lastSystemError()};
    else if (::ioctl(fd, TIOCEXCL) != 0)
        failure = {"TIOCEXCL", lastSystemError()};
    // Each failed step left its reason in failure, so this one check closes the descriptor for all
    // three.
    if (failure.error) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Either refusal of a second holder reads as busy.
std::error_code reasonToReport(const std::error_code& error)
{
    // flock's EWOULDBLOCK becomes EBUSY, the same reason TIOCEXCL gives a second opener.
    return error == std::errc::operation_would_block ? std::make_error_code(std::errc::device_or_resource_busy) : error;
}

}  // namespace

std::unique_ptr<SerialDevice> PosixSerialDevice::open(const std::string& devicePath, std::error_code& error)
{
    error.clear();
    // A path with no COM number (0 or less) gets no device path and is named in quotes in the
    // trace; otherwise it is named like "COM3".
    const int number = comPortNumberOf(devicePath);
    const std::optional<std::string> path = number > 0 ? comPortDevice(number) : std::nullopt;
    const std::string portName = number > 0 ? "COM" + std::to_string(number) : "\"" + devicePath + "\"";
    if (!path) {
        // A port that never was or whose device has gone: no system call fails, so say it here.
        error = std::make_error_code(std::errc::no_such_device);
        traceFailedOpening(portName, "open", error);
        return nullptr;
    }
    OpeningFailure failure;
    const int fd = openExclusive(*path, failure);
    if (fd < 0) {
        traceFailedOpening(portName + " (" + *path + ")", failure.call, failure.error);
        error = reasonToReport(failure.error);
        return nullptr;
    }
    int lines = 0;
    // TIOCMGET fails on ports without modem lines, such as pseudo-terminals. That failure is not
    // an error, but it fixes hasModemLines_ for the device's lifetime.
    const bool hasModemLines = ::ioctl(fd, TIOCMGET, &lines) == 0;
    auto device = std::unique_ptr<PosixSerialDevice>(new PosixSerialDevice(fd, hasModemLines));
    // When wake_ is unusable, errno is read first; the device is then dropped on return, which
    // closes fd.
    if (!device->wake_.valid()) {
        error = failedCall("eventfd");
        return nullptr;
    }
    // The starting values let the first lineChanges report only what changed after opening. A
    // count of -1 from a driver that keeps none means EV_ERR never fires for that port.
    device->lastLines_ = modemBits(lines);
    device->lastErrorCount_ = lineErrorCount(fd);
    return device;
}

PosixSerialDevice::PosixSerialDevice(int fd, bool hasModemLines) : fd_(fd), hasModemLines_(hasModemLines) {}

// TIOCEXCL is undone before the descriptor is closed.
PosixSerialDevice::~PosixSerialDevice()
{
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

DeviceStatus PosixSerialDevice::setEventMask(std::uint32_t mask)
{
    // The mask and generation are stored before wake_ is set, so a wait woken by it sees a changed
    // generation and returns with mask 0.
    eventMask_.store(mask);
    maskGeneration_.fetch_add(1);
    wake_.set();
    return {};
}

// Accepted and ignored; the driver's queue sizes are left as they are.
DeviceStatus PosixSerialDevice::setBufferSizes(std::uint32_t, std::uint32_t)
{
    return {};
}

DeviceStatus PosixSerialDevice::setState(const DCB& dcb)
{
    // A refused DCB changes nothing. The baud rate is stored only once the driver has taken it,
    // because transmitEmpty uses it for its estimate.
    if (const std::error_code error = applyLineSettings(fd_, dcb))
        return error;
    baudRate_.store(dcb.BaudRate);
    if (hasModemLines_) {
        setLine(TIOCM_DTR, dcb.fDtrControl != DTR_CONTROL_DISABLE);
        // Under RTS handshake the driver drives RTS itself through CRTSCTS, so it is left alone.
        // ENABLE and TOGGLE both turn it on.
        if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE)
            setLine(TIOCM_RTS, dcb.fRtsControl != RTS_CONTROL_DISABLE);
    }
    return {};
}

// True when the bytes last written have left; otherwise waitMs is about
// the time the driver still needs for them.
bool PosixSerialDevice::transmitEmpty(int& waitMs)
{
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) {
        failedCall("TIOCOUTQ");
        // If the queue cannot be read, transmit-empty is reported at once rather than never.
        return true;
    }
    if (queued <= 0)
        return true;
    // Ten bits per byte estimate the drain. 960 bytes at 9600 baud give 9600 bits, which is 1000
    // ms + 1, clamped to 100 ms, so a long drain is rechecked every 100 ms. One byte at 115200
    // baud gives 1 ms.
    const long bitsLeft = static_cast<long>(queued) * 10;
    waitMs = static_cast<int>(std::clamp<long>(bitsLeft * 1000 / std::max<std::uint32_t>(baudRate_.load(), 1) + 1, 1, LineWatchMs));
    return false;
}

// EV_ bits for modem lines that changed and line errors counted since the last look.
std::uint32_t PosixSerialDevice::lineChanges()
{
    std::uint32_t events = 0;
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
        const std::uint32_t now = modemBits(lines);
        // XOR gives the lines that changed either way. CTS dropping from 0x10 to 0 gives 0x10,
        // hence EV_CTS.
        events |= lineChangeEvents(now ^ lastLines_);
        lastLines_ = now;
    } else {
        failedCall("TIOCMGET");
    }
    const long errors = lineErrorCount(fd_);
    // A growth counts only against a real earlier count, so a failed count read (-1) skips the
    // next comparison.
    if (errors > lastErrorCount_ && lastErrorCount_ >= 0)
        events |= EV_ERR;
    lastErrorCount_ = errors;
    return events;
}

int PosixSerialDevice::watchPeriodMs(std::uint32_t mask) const
{
    // -1 makes poll wait with no timeout, so a port without modem lines never gets the periodic
    // look, even for EV_ERR.
    return hasModemLines_ && (mask & (LineEvents | EV_ERR)) ? LineWatchMs : -1;
}

WaitResult PosixSerialDevice::waitEvent(Event& stop, Event* wake)
{
    // The generation is taken once before the loop, so a mask change at any point in the wait,
    // even before poll, ends it.
    const std::uint32_t generation = maskGeneration_.load();
    for (;;) {
        const std::uint32_t mask = eventMask_.load();
        int timeoutMs = watchPeriodMs(mask);
        // Transmit-empty is reported once per finished write, because transmitPending_ is cleared
        // here. With no descriptor to watch for it, poll's timeout is bounded by the drain
        // estimate.
        if ((mask & EV_TXEMPTY) && transmitPending_.load()) {
            int drainMs = 0;
            if (transmitEmpty(drainMs)) {
                transmitPending_.store(false);
                return {WaitOutcome::Events, EV_TXEMPTY};
            }
            timeoutMs = timeoutMs < 0 ? drainMs : std::min(timeoutMs, drainMs);
        }

        // With a caller's wake event the device entry asks for no events, so received bytes
        // neither end the wait nor are reported, while errors and hangups still show in revents.
        const bool watchReceive = (mask & EV_RXCHAR) && !wake;
        // A negative descriptor makes poll skip that entry.
        pollfd fds[4] = {
            {stop.fd(), POLLIN, 0},
            {wake_.fd(), POLLIN, 0},
            {fd_, static_cast<short>(watchReceive ? POLLIN : 0), 0},
            {wake ? wake->fd() : -1, POLLIN, 0},
        };
        const int r = ::poll(fds, 4, timeoutMs);
        // EINTR goes round again, reloading the mask and the drain estimate.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            failedCall("poll");
            return {WaitOutcome::Failed, EV_ERR};
        }
        // The checks run in this order, so a stop wins over the wake events when several are set
        // at once.
        if (stop.claim())
            return {WaitOutcome::Stopped, 0};
        if (wake && wake->claim())
            return {WaitOutcome::Woken, 0};
        // A wake_ set by write without a mask change is taken here and the wait goes on,
        // rechecking transmit-empty on the next pass.
        if (wake_.claim() && maskGeneration_.load() != generation)
            return {WaitOutcome::Events, 0};
        // On hangup or error, EV_RXCHAR is added when bytes remain, so they can still be read
        // before the port is given up.
        if (fds[2].revents & (POLLERR | POLLHUP | POLLNVAL))
            return {WaitOutcome::Failed, EV_ERR | (bytesWaiting() > 0 ? EV_RXCHAR : 0)};

        std::uint32_t events = (fds[2].revents & POLLIN) ? EV_RXCHAR : 0;
        // Line changes are looked at on every pass and then filtered by the mask. lastLines_ is
        // updated even for lines outside the mask, so enabling them later reports no stale change.
        if (hasModemLines_)
            events |= lineChanges() & mask;
        // A pass with nothing to report, such as a timeout or wake_ alone, loops again.
        if (events)
            return {WaitOutcome::Events, events};
    }
}

long PosixSerialDevice::bytesWaiting()
{
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) {
        failedCall("FIONREAD");
        return -1;
    }
    return count;
}

long PosixSerialDevice::read(void* buf, long len, void* more, long moreLen)
{
    const iovec pieces[2] = {{buf, static_cast<std::size_t>(len)}, {more, static_cast<std::size_t>(moreLen)}};
    // The second piece is used only when more is non-null and moreLen is positive; readv fills buf
    // before more.
    const ssize_t n = ::readv(fd_, pieces, more && moreLen > 0 ? 2 : 1);
    if (n > 0)
        return n;
    // EAGAIN (nothing waiting on the non-blocking descriptor) and EINTR both read as 0 bytes.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    if (n < 0)
        failedCall("readv");
    return -1;  // the other end is gone (end of file) or the port failed
}

WriteResult PosixSerialDevice::write(const void* buf, long len, Event& stop, bool moreFollows)
{
    const char* p = static_cast<const char*>(buf);
    long written = 0;
    bool failed = false;
    bool stopped = false;
    while (written < len) {
        const ssize_t n = ::write(fd_, p + written, static_cast<std::size_t>(len - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            failedCall("write");
            failed = true;
            break;
        }
        // EAGAIN means the driver's queue is full, so the loop waits with no timeout for room or
        // for the stop event.
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {stop.fd(), POLLIN, 0}};
        // A poll ended by EINTR falls through to the checks below and the write is retried.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            failedCall("poll");
            failed = true;
            break;
        }
        // Stop is checked after each wait, so bytes already written still count and the result
        // says stopped.
        if (stop.isSet()) {
            stopped = true;
            break;
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            failed = true;
            break;
        }
    }
    // Only the last write of a series arms transmit-empty, and wake_ makes a running wait recheck
    // it.
    if (written > 0 && !moreFollows) {
        transmitPending_.store(true);
        wake_.set();
    }
    // A failure after some bytes went still reports those bytes.
    return {failed && written == 0 ? -1 : written, stopped};
}

// Always succeeds: no error state is kept here, and line errors surface through the error counter.
bool PosixSerialDevice::clearError()
{
    return true;
}

bool PosixSerialDevice::purge(std::uint32_t purgeFlags)
{
    bool ok = true;
    // Each clear flag maps to its own tcflush queue, and a failure of one does not skip the other.
    for (const auto& [flag, queue] : {std::pair{PURGE_RXCLEAR, TCIFLUSH}, std::pair{PURGE_TXCLEAR, TCOFLUSH}}) {
        if ((purgeFlags & flag) && ::tcflush(fd_, queue) != 0) {
            failedCall("tcflush");
            ok = false;
        }
    }
    return ok;
}

bool PosixSerialDevice::setLine(int line, bool on)
{
    // TIOCMBIS sets and TIOCMBIC clears only the bits given, leaving the other lines as they are.
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
        return true;
    failedCall(on ? "TIOCMBIS" : "TIOCMBIC");
    return false;
}

bool PosixSerialDevice::escape(std::uint32_t function)
{
    if (!hasModemLines_)
        return false;
    switch (function) {
    case SETRTS: return setLine(TIOCM_RTS, true);
    case CLRRTS: return setLine(TIOCM_RTS, false);
    case SETDTR: return setLine(TIOCM_DTR, true);
    case CLRDTR: return setLine(TIOCM_DTR, false);
    default: return false;
    }
}

bool PosixSerialDevice::modemStatus(std::uint32_t& status)
{
    // No modem lines read as all off, and that counts as success.
    if (!hasModemLines_) {
        status = 0;
        return true;
    }
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
        failedCall("TIOCMGET");
        return false;
    }
    status = modemBits(lines);
    return true;
}

}  // namespace platform
