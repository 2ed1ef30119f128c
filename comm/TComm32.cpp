#include "comm/TComm32.h"

#include "platform/serial/DebugTrace.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/system/Tick.h"

#include <cstdio>
#include <cstring>

namespace KestrumComm32 {

using namespace platform;

namespace {

constexpr std::uint32_t ReadThreadEvents = EV_RXCHAR | EV_RXFLAG | EV_TXEMPTY | EV_CTS | EV_DSR | EV_RLSD | EV_ERR | EV_RX80FULL;
constexpr std::uint32_t LineEvents = EV_CTS | EV_DSR | EV_RLSD;
constexpr long WriteChunk = 256;
constexpr int StopPolls = 100;
constexpr std::uint32_t StopPollMs = 5;

// Calls a closure if set; what it throws stays here, so a faulty handler
// cannot end a port thread or an Open or Close. ROVANTA_DEBUG traces it.
template <class Closure, class... Args>
void callSwallowing(const char* where, const Closure& closure, Args... args)
{
    if (!closure)
        return;
    try {
        closure(args...);
    } catch (...) {
        traceSwallowedException(where);
    }
}

// A thread's run and alive flags.
struct ThreadFlags {
    std::atomic<bool> run{false};
    std::atomic<bool> alive{false};
};

}  // namespace

// What one opening of the port owns. The threads hold it too, so a thread
// that outlives Close's wait never sees it freed.
struct TComm32::TPortSession {
    std::unique_ptr<SerialDevice> device;
    Event readStop{true};
    Event timerStop{true};
    Event writeKick{true};
    Event writeStop{true};
    ThreadFlags read;
    ThreadFlags write;
    ThreadFlags timer;
    // The write thread holds part of a chunk that a failed write left.
    std::atomic<bool> chunkLeft{false};
};

TComm32::TComm32() : TComm32(&PosixSerialDevice::open) {}

TComm32::TComm32(SerialDeviceOpener opener)
    : opener_(std::move(opener)),
      inQueue_(std::make_unique<TCommQueue>(8192)),
      outQueue_(std::make_unique<TCommQueue>(8192))
{
    dcb_.BaudRate = 115200;
    dcb_.fBinary = 1;
    dcb_.fDtrControl = DTR_CONTROL_ENABLE;
    dcb_.fRtsControl = RTS_CONTROL_ENABLE;
    dcb_.XonLim = 2048;
    dcb_.XoffLim = 512;
    dcb_.ByteSize = 8;
    dcb_.Parity = NOPARITY;
    dcb_.StopBits = ONESTOPBIT;
    dcb_.XonChar = 0x11;
    dcb_.XoffChar = 0x13;
    fSetPortNo(2);
}

TComm32::~TComm32()
{
    try {
        Close();
    } catch (const Exception&) {
    }
    for (std::thread& thread : lingering_)
        thread.join();
}

void TComm32::fSetPortNo(int n)
{
    portNo_ = n;
    char path[32];
    std::snprintf(path, sizeof path, Fmt_COMn, n);
    devicePath_ = path;
}

SerialDevice* TComm32::fGetHandle() const
{
    return device_.load();
}

long TComm32::Read(void* buf, long len)
{
    const long n = inQueue_->Out(static_cast<char*>(buf), len);
    if (n > 0)
        signalRoom();
    return n;
}

// Wakes the read thread when it waits for room in the receive ring. Every
// change of wantRoom_ is an exchange, so of this one and the read thread's
// in receivePaused the later sees what came before the earlier: either the
// thread sees the room or this sees the thread waiting.
void TComm32::signalRoom()
{
    if (wantRoom_.exchange(false, std::memory_order_acq_rel))
        room_.set();
}

long TComm32::queue(const void* buf, long len)
{
    const long n = outQueue_->In(static_cast<const char*>(buf), len);
    if (Event* kick = writeKick_.load())
        kick->set();
    return n;
}

long TComm32::Write(const void* buf, long len)
{
    if (writeDisabled_.load())
        return 0;
    return queue(buf, len);
}

long TComm32::Command(const char* text)
{
    return text ? queue(text, static_cast<long>(std::strlen(text))) : 0;
}

// The caller is the receive ring's consumer, so the ring is emptied from
// that side while the read thread may be storing.
void TComm32::PurgeRead(bool abort)
{
    SerialDevice* device = openDevice();
    if (!device)
        return;
    device->purge(PURGE_RXCLEAR | (abort ? PURGE_RXABORT : 0));
    inQueue_->Discard();
    signalRoom();
}

// The send ring's consumer is the write thread: the lock keeps the purge out
// of the middle of its taking a chunk.
void TComm32::PurgeWrite(bool abort)
{
    SerialDevice* device = openDevice();
    if (!device)
        return;
    device->purge(PURGE_TXCLEAR | (abort ? PURGE_TXABORT : 0));
    discardSendRing();
}

void TComm32::discardSendRing()
{
    std::lock_guard<std::mutex> lock(sendTaking_);
    outQueue_->Discard();
}

long TComm32::takeChunk(char* chunk)
{
    std::lock_guard<std::mutex> lock(sendTaking_);
    return outQueue_->Out(chunk, WriteChunk);
}

// The port while open, else null. Close clears the pointer before the Active
// flag, so the flag alone does not promise a port.
SerialDevice* TComm32::openDevice() const
{
    return fGetActive() ? device_.load() : nullptr;
}

void TComm32::ResetModem()
{
    Command(Str_ResetModem);
}

void TComm32::InitModem()
{
    char text[64];
    std::snprintf(text, sizeof text, Fmt_InitModem, static_cast<int>(fGetFCtrl()), static_cast<int>(autoAnswer_));
    Command(text);
}

bool TComm32::EscapeCommFunction(unsigned long function)
{
    SerialDevice* device = openDevice();
    if (!device || !device->escape(static_cast<std::uint32_t>(function)))
        return false;
    switch (function) {
    case SETRTS: rts_ = true; break;
    case CLRRTS: rts_ = false; break;
    case SETDTR: dtr_ = true; break;
    case CLRDTR: dtr_ = false; break;
    default: break;
    }
    return true;
}

bool TComm32::fGetDTR() const
{
    return fGetActive() && dtr_;
}

bool TComm32::fGetRTS() const
{
    return fGetActive() && rts_;
}

void TComm32::fSetDTR(bool on)
{
    if (fGetActive())
        EscapeCommFunction(on ? SETDTR : CLRDTR);
    else
        dtr_ = on;
}

void TComm32::fSetRTS(bool on)
{
    if (fGetActive())
        EscapeCommFunction(on ? SETRTS : CLRRTS);
    else
        rts_ = on;
}

TComm32::TFlowControl TComm32::fGetFCtrl() const
{
    if (dcb_.fOutxCtsFlow && dcb_.fOutX)
        return FlowRtsCtsXonXoff;
    if (dcb_.fOutxCtsFlow)
        return FlowRtsCts;
    if (dcb_.fOutX)
        return FlowXonXoff;
    return FlowNone;
}

void TComm32::fSetFCtrl(TFlowControl code)
{
    Close();
    const bool rtsCts = code == FlowRtsCts || code == FlowRtsCtsXonXoff;
    const bool xonXoff = code == FlowXonXoff || code == FlowTranXonXoff || code == FlowRtsCtsXonXoff;
    dcb_.fOutxCtsFlow = rtsCts;
    dcb_.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb_.fOutX = xonXoff;
    dcb_.fInX = xonXoff;
    dcb_.fDtrControl = DTR_CONTROL_ENABLE;
    dcb_.fOutxDsrFlow = 0;
}

// The DTR and RTS flags become the DCB's line controls, unless a line is
// under handshake (or toggle) control.
void TComm32::applyLineFlags()
{
    if (dcb_.fDtrControl != DTR_CONTROL_HANDSHAKE)
        dcb_.fDtrControl = dtr_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    if (dcb_.fRtsControl != RTS_CONTROL_HANDSHAKE && dcb_.fRtsControl != RTS_CONTROL_TOGGLE)
        dcb_.fRtsControl = rts_ ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
}

void TComm32::takeLineFlagsFromDCB()
{
    dtr_ = dcb_.fDtrControl != DTR_CONTROL_DISABLE;
    rts_ = dcb_.fRtsControl != RTS_CONTROL_DISABLE;
}

TErrorCode TComm32::openPort(TPortSession& session, std::error_code& systemError)
{
    if (!inQueue_->fHasBuffer())
        return ecReadBuffer;
    if (!outQueue_->fHasBuffer())
        return ecWriteBuffer;
    if (opener_)
        session.device = opener_(devicePath_, systemError);
    if (!session.device)
        return ecOpenPort;
    auto refused = [&systemError](const DeviceStatus& status, TErrorCode code) {
        systemError = status.error();
        return code;
    };
    if (const DeviceStatus status = session.device->setEventMask(EV_RXFLAG); !status)
        return refused(status, ecCommMask);
    if (const DeviceStatus status = session.device->setBufferSizes(inSize_, outSize_); !status)
        return refused(status, ecBufferSize);
    applyLineFlags();
    const DCB settings = dcb_;
    if (const DeviceStatus status = session.device->setState(settings); !status)
        return refused(status, ecSetParameters);
    if (!session.readStop.valid() || !session.timerStop.valid())
        return ecReadEvent;
    if (!session.writeKick.valid() || !session.writeStop.valid())
        return ecWriteEvent;
    return 0;
}

TErrorCode TComm32::startThreads()
{
    const std::shared_ptr<TPortSession> session = session_;
    auto start = [&](std::thread& thread, ThreadFlags& flags, void (*body)(TComm32*, std::shared_ptr<TPortSession>)) {
        flags.run.store(true);
        flags.alive.store(true);
        try {
            thread = std::thread(body, this, session);
            return true;
        } catch (const std::system_error&) {
            flags.run.store(false);
            flags.alive.store(false);
            return false;
        }
    };
    if (!start(readThread_, session->read, &TComm32::_ReadThread))
        return ecReadThread;
    if (!start(timerThread_, session->timer, &TComm32::_TimerThread))
        return ecReadThread;
    if (!start(writeThread_, session->write, &TComm32::_WriteThread))
        return ecWriteThread;
    return 0;
}

void TComm32::Open()
{
    if (fGetActive())
        return;
    // Whatever was queued since a device was lost was meant for that one.
    if (deviceLost_.exchange(false))
        discardSendRing();
    tickCounter_.store(0);
    session_ = std::make_shared<TPortSession>();
    ctsFlow_ = dcb_.fOutxCtsFlow;
    std::error_code systemError;
    TErrorCode code = openPort(*session_, systemError);
    if (!code) {
        // What the opening thread needs of the port it takes before the port
        // threads start, since a closure of theirs may close it at once.
        SerialDevice& device = *session_->device;
        std::uint32_t status = 0;
        if (device.modemStatus(status))
            modemStatus_.store(status);
        takeLineFlagsFromDCB();
        device_.store(&device);
        writeKick_.store(&session_->writeKick);
        code = startThreads();
    }
    if (code) {
        try {
            Close();
        } catch (const EComm32Error&) {
        }
        throw EComm32Error(code, systemError);
    }

    active_.store(true, std::memory_order_release);
    writeDisabled_.store(false);
    CommNotify(OpenCloseEvents);
    CommAfterOpen();
}

TErrorCode TComm32::stopThreads()
{
    if (!session_)
        return 0;
    TPortSession& session = *session_;
    session.read.run.store(false);
    session.write.run.store(false);
    session.timer.run.store(false);
    if (session.device)
        session.device->setEventMask(EV_RXFLAG);
    session.readStop.set();
    session.writeStop.set();
    session.timerStop.set();

    // A port thread that closes the port from a closure cannot wait for
    // itself: it ends once the closure returns.
    const std::thread::id self = std::this_thread::get_id();
    auto waitedFor = [&](const ThreadFlags& flags, const std::thread& thread) {
        return flags.alive.load() && thread.get_id() != self;
    };
    auto readOrTimerAlive = [&] { return waitedFor(session.read, readThread_) || waitedFor(session.timer, timerThread_); };
    auto writeAlive = [&] { return waitedFor(session.write, writeThread_); };
    for (int poll = 0; poll < StopPolls && (readOrTimerAlive() || writeAlive()); ++poll)
        sleepMs(StopPollMs);

    TErrorCode code = 0;
    if (readOrTimerAlive())
        code = ecCloseReadThread;
    if (writeAlive())
        code = ecCloseWriteThread;
    for (std::thread* thread : {&readThread_, &writeThread_, &timerThread_}) {
        if (!thread->joinable())
            continue;
        if (thread->get_id() == self)
            thread->detach();
        else if (code)
            lingering_.push_back(std::move(*thread));
        else
            thread->join();
    }
    return code;
}

void TComm32::Close()
{
    const bool wasActive = fGetActive();
    if (wasActive)
        CommBeforeClose();
    const TErrorCode code = stopThreads();
    if (deviceLost_.load())
        discardSendRing();
    device_.store(nullptr);
    writeKick_.store(nullptr);
    // Every thread has ended or, closing from its own closure, will not touch
    // the port again: free it now so it can be opened at once. A thread that
    // outlived the wait keeps it until it ends.
    if (session_ && !code)
        session_->device.reset();
    session_.reset();
    takeLineFlagsFromDCB();
    if (wasActive) {
        active_.store(false, std::memory_order_release);
        modemStatus_.store(0);
        CommNotify(OpenCloseEvents);
    }
    if (code)
        throw EComm32Error(code);
}

void TComm32::CommNotify(int mask)
{
    callSwallowing("the engine's notify closure", onCommNotify_, this, mask);
}

void TComm32::CommAfterOpen()
{
    callSwallowing("the engine's after-open closure", onAfterOpen_, this);
}

void TComm32::CommBeforeClose()
{
    callSwallowing("the engine's before-close closure", onBeforeClose_, this);
}

// True when the receive ring is full while the driver still holds bytes: the
// thread then leaves them there until Read makes room.
bool TComm32::receivePaused(SerialDevice& device)
{
    if (inQueue_->fGetFree() > 0 || device.bytesWaiting() <= 0)
        return false;
    wantRoom_.exchange(true, std::memory_order_acq_rel);
    if (inQueue_->fGetFree() > 0) {
        wantRoom_.exchange(false, std::memory_order_acq_rel);
        return false;
    }
    return true;
}

// Reads what the driver holds straight into the receive ring's free space,
// in one call. The wait has just found the device readable, so no count is
// asked first; what does not fit stays in the driver (see receivePaused),
// and a failed read is left to the wait, which reports a lost device.
void TComm32::readWaiting(SerialDevice& device)
{
    const TCommQueue::TFreeSpace space = inQueue_->fGetFreeSpace();
    if (space.firstLength <= 0)
        return;
    const long n = device.read(space.first, space.firstLength, space.second, space.secondLength);
    if (n > 0)
        inQueue_->Commit(n);
}

void TComm32::handleLineEvents(SerialDevice& device, std::uint32_t& mask)
{
    std::uint32_t status = 0;
    if (device.modemStatus(status))
        modemStatus_.store(status);
    if ((mask & EV_CTS) && ctsFlow_ && (modemStatus_.load() & MS_CTS_ON))
        mask |= EV_TXEMPTY;
    if (mask & EV_RLSD)
        tickCounter_.store(0);
}

void TComm32::handleTransmitEmpty(TPortSession& session, std::uint32_t& mask)
{
    if (!clearToSend())
        return;
    const bool queued = outQueue_->fGetUsed() > 0;
    if (queued)
        mask &= ~EV_TXEMPTY;
    // Nothing queued and no chunk left over: a kick would find no work.
    if (queued || session.chunkLeft.load())
        session.writeKick.set();
}

void TComm32::_ReadThread(TComm32* comm, std::shared_ptr<TPortSession> session)
{
    SerialDevice& device = *session->device;
    if (!device.setEventMask(ReadThreadEvents)) {
        session->read.alive.store(false);
        return;
    }
    while (session->read.run.load()) {
        const bool paused = comm->receivePaused(device);
        const WaitResult result = device.waitEvent(session->readStop, paused ? &comm->room_ : nullptr);
        comm->wantRoom_.exchange(false, std::memory_order_acq_rel);
        if (result.outcome == WaitOutcome::Stopped || !session->read.run.load())
            break;
        if (result.outcome == WaitOutcome::Woken)
            continue;
        std::uint32_t mask = result.mask;
        if (mask & EV_RXCHAR)
            comm->readWaiting(device);
        if (mask & LineEvents)
            comm->handleLineEvents(device, mask);
        if (mask & EV_TXEMPTY)
            comm->handleTransmitEmpty(*session, mask);
        if (mask & EV_ERR)
            device.clearError();
        const bool lost = result.outcome == WaitOutcome::Failed;
        if (lost)
            comm->deviceLost_.store(true);
        comm->CommNotify(static_cast<int>(mask));
        if (lost) {
            // The port is gone: nothing more will come, so wait for Close.
            session->readStop.wait();
            break;
        }
    }
    session->read.alive.store(false);
}

// A kick starts a pass that sends the send ring chunk after chunk while the
// driver takes them, so a burst costs no wake-up per chunk, and transmit-empty
// comes once the pass has written its last chunk. A failed write
// keeps the rest of its chunk for the next kick. Under RTS/CTS flow with CTS
// off a pass ends after its first chunk: the CTS rise, which the read thread
// turns into a kick, releases the next.
void TComm32::_WriteThread(TComm32* comm, std::shared_ptr<TPortSession> session)
{
    char chunk[WriteChunk];
    long length = 0;
    long sent = 0;
    while (session->write.run.load()) {
        if (Event::waitAny({&session->writeStop, &session->writeKick}) != 1 || !session->write.run.load())
            break;
        session->writeKick.reset();
        for (bool firstChunk = true;; firstChunk = false) {
            if (sent == length) {
                if (!firstChunk && !comm->clearToSend())
                    break;
                length = comm->takeChunk(chunk);
                sent = 0;
                if (length == 0)
                    break;
            }
            const bool moreFollows = comm->outQueue_->fGetUsed() > 0 && comm->clearToSend();
            const WriteResult result = session->device->write(chunk + sent, length - sent, session->writeStop, moreFollows);
            if (result.stopped || !session->write.run.load()) {
                session->write.alive.store(false);
                return;
            }
            if (result.written > 0)
                sent += result.written;
            if (result.written <= 0 || sent < length)
                break;
        }
        session->chunkLeft.store(sent < length);
    }
    session->write.alive.store(false);
}

bool TComm32::clearToSend() const
{
    return !ctsFlow_ || (modemStatus_.load() & MS_CTS_ON);
}

void TComm32::_TimerThread(TComm32* comm, std::shared_ptr<TPortSession> session)
{
    while (session->timer.run.load() && !session->timerStop.wait(comm->timerPeriod_.load()))
        comm->fmsgCommTimer();
    session->timer.alive.store(false);
}

void TComm32::fmsgCommTimer()
{
    SerialDevice* device = device_.load();
    std::uint32_t status = 0;
    if (!device || !device->modemStatus(status))
        return;  // no fresh status this round
    if (takeCarrierBit(status)) {
        CommNotify(EV_RLSD);
        if (!fGetActive())
            return;  // the closure closed the port
    }
    if (ringHoldOffRunning())
        return;
    if (!(modemStatus_.load() & MS_RLSD_ON) && (status & MS_RING_ON)) {
        tickCounter_.store(0);
        CommNotify(EV_RING);
    }
}

// Copies the carrier bit of a fresh status into the stored one in one atomic
// step, so a status the read thread stores meanwhile keeps its other bits.
// True when the bit changed.
bool TComm32::takeCarrierBit(std::uint32_t status)
{
    const std::uint32_t before = (status & MS_RLSD_ON) ? modemStatus_.fetch_or(MS_RLSD_ON)
                                                       : modemStatus_.fetch_and(~MS_RLSD_ON);
    return ((before ^ status) & MS_RLSD_ON) != 0;
}

// Counts a tick while the ring hold-off runs; false once it has run out. A
// carrier event's reset on the read thread is never undone by the count.
bool TComm32::ringHoldOffRunning()
{
    std::uint32_t ticks = tickCounter_.load();
    while (ticks < ringHoldOff_) {
        if (tickCounter_.compare_exchange_weak(ticks, ticks + 1))
            return true;
    }
    return false;
}

}  // namespace KestrumComm32
