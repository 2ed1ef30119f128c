/*
 * Cuts the bytes the engine receives into packages, and frames outgoing packages for the engine to
 * send. The constructor puts fNewCommNotify in place of the engine's notify closure, and the
 * destructor puts the saved closure back. Incoming bytes go from the engine's Read into current_
 * and then into the received_ ring. The head/tail parser does this in the hook and on every timer
 * wake; in cptFrameTimeout the timer thread does it when a silence ends a package. ReadPackage
 * takes records out through staging_. WritePackage queues records in toSend_. The pump
 * _WritePackage encodes each one into encoded_ and hands it to the engine in pieces, tracked by
 * handedOver_, continuing on each EV_TXEMPTY.
 */
#include "comm/TCommPackage.h"

#include "platform/serial/DebugTrace.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace KestrumComm32 {

namespace {

constexpr int readChunk = 2048;
constexpr std::uint32_t initialQueueSize = 16;
constexpr std::uint32_t initialPackageSize = 4096;
// Doubled head and tail; every data byte may take an escape before it.
constexpr std::uint32_t maxMarkBytes = 4;

// Room for the frame of a package of `packageSize` data bytes; no overflow
// up to MaxPackageSize.
std::uint32_t encodedCapacity(std::uint32_t packageSize)
{
    // For example, a PackageSize of 4096 gives 2 * 4096 + 4 = 8196 bytes.
    return 2 * packageSize + maxMarkBytes;
}

}  // namespace

// Ring records are PackageSize + HeadSize bytes so a record holds its length head as well as its
// data.
TCommPackage::TCommPackage(TComm32* engine)
    : engine_(engine),
      received_(std::make_unique<TCommPackageQueue>(initialQueueSize, initialPackageSize + TPackageRecord::HeadSize)),
      toSend_(std::make_unique<TCommPackageQueue>(initialQueueSize, initialPackageSize + TPackageRecord::HeadSize)),
      current_(initialPackageSize),
      encoded_(encodedCapacity(initialPackageSize)),
      staging_(initialPackageSize)
{
    // Started in the body, after every member it touches is built; it waits forever until a reset
    // or the hook sets timerEvent_.
    timerThread_ = std::thread([this] { _TimerThread(); });
    // The saved closure is called at the end of fNewCommNotify, so the engine's previous handler
    // still sees every event.
    savedEngineNotify_ = engine_->fGetOnCommNotify();
    engine_->fSetOnCommNotify([this](void* Sender, int mask) { fNewCommNotify(Sender, mask); });
}

TCommPackage::~TCommPackage()
{
    // After DetachEngine there is no engine whose closure could be restored.
    if (engine_)
        engine_->fSetOnCommNotify(savedEngineNotify_);
    // run_ is cleared before the event is set, so the thread's check right after its wait ends the
    // loop.
    run_ = false;
    timerEvent_.set();
    // Joined rather than polled: the buffers below must outlive the thread.
    timerThread_.join();
}

TFrameMarks TCommPackage::marks() const
{
    // Called once per parse or encode pass, so the marks stay fixed for that whole pass even if a
    // setter changes them meanwhile.
    return {FrameHead.load(), FrameTail.load(), FrameCtrl.load(), DoubleFrameMark.load()};
}

void TCommPackage::fSetActive(bool value)
{
    Lock lock(lock_);
    resetLocked(value);
}

// Caller holds lock_. Zeroing handedOver_ and encoded_ drops a frame that was partly handed over.
// The set wakes the timer thread so it drains again or recomputes its wait under the new settings.
void TCommPackage::resetLocked(bool value)
{
    active_ = value;
    parser_.Reset();
    handedOver_ = 0;
    current_.SetLength(0);
    encoded_.SetLength(0);
    received_->Clear();
    toSend_->Clear();
    timerEvent_.set();
}

// The change must not throw: whatever it needs is allocated before.
template <class Change>
void TCommPackage::rebuildLocked(Change change)
{
    // An active layer is switched off first, so both rings are emptied before the swap. Switching
    // back on resets the parser against the new buffers.
    bool wasActive = active_.load();
    if (wasActive)
        resetLocked(false);
    change();
    if (wasActive)
        resetLocked(true);
}

void TCommPackage::fSetQSize(std::uint32_t n)
{
    Lock lock(lock_);
    // Both rings are built before rebuildLocked runs, so a bad_alloc leaves the old rings in use.
    // The record size stays as it was.
    auto received = std::make_unique<TCommPackageQueue>(n, received_->RecordSize());
    auto toSend = std::make_unique<TCommPackageQueue>(n, toSend_->RecordSize());
    rebuildLocked([&] {
        received_ = std::move(received);
        toSend_ = std::move(toSend);
        queueSize_ = n;
    });
}

void TCommPackage::fSetPkgSz(std::uint32_t n)
{
    // Checked before anything is allocated, so a caller sees the same exception type as a failed
    // allocation.
    if (n > MaxPackageSize)
        throw std::bad_alloc();
    Lock lock(lock_);
    // The slot counts stay as they were; only the record sizes follow n, e.g. 4096 + HeadSize.
    auto recordSize = static_cast<std::int32_t>(n + TPackageRecord::HeadSize);
    auto received = std::make_unique<TCommPackageQueue>(received_->SlotCount(), recordSize);
    auto toSend = std::make_unique<TCommPackageQueue>(toSend_->SlotCount(), recordSize);
    TPackageRecord current(n);
    TPackageRecord encoded(encodedCapacity(n));
    TPackageRecord staging(n);
    rebuildLocked([&] {
        received_ = std::move(received);
        toSend_ = std::move(toSend);
        current_ = std::move(current);
        encoded_ = std::move(encoded);
        staging_ = std::move(staging);
        packageSize_ = n;
    });
}

void TCommPackage::fSetPkgType(TCommPackageType type)
{
    Lock lock(lock_);
    rebuildLocked([&] { packageType_ = type; });
}

void TCommPackage::fSetPkgInterval(std::uint32_t ms)
{
    // Not under lock_; setting the event wakes a timer wait in progress, and because that early
    // wake is not a timeout, the silence is then timed with the new interval.
    packageInterval_ = ms;
    timerEvent_.set();
}

void TCommPackage::fSetNotify(TPackageNotify notify)
{
    std::lock_guard<std::mutex> lock(notifyLock_);
    notify_ = std::move(notify);
}

void TCommPackage::CallNotify(int flags)
{
    // The closure is copied under notifyLock_ and called outside it, so a handler may call
    // fSetNotify without deadlocking.
    TPackageNotify notify;
    {
        std::lock_guard<std::mutex> lock(notifyLock_);
        notify = notify_;
    }
    if (notify)
        notify(this, flags);
}

std::uint32_t TCommPackage::ReadPackage(void* buf, std::uint32_t len)
{
    Lock lock(lock_);
    if (!active_)
        return 0;
    if (packageType_ == cptCompatiblePkg) {
        // Copies a whole record, head first, so buf must hold PackageSize + HeadSize bytes; len is
        // not used here.
        if (!buf || !received_->Out(staging_.Bytes()))
            return 0;
        std::memcpy(buf, staging_.Bytes(), packageSize_ + TPackageRecord::HeadSize);
        return 1;
    }
    if (!buf || len == 0)
        return received_->Read(staging_.Bytes(), 0) ? staging_.Length() : 0;
    if (!received_->Out(staging_.Bytes()))
        return 0;
    // Bytes past len are lost with the record. The Capacity cap keeps a length word larger than
    // the buffer from overrunning it.
    std::uint32_t count = std::min({len, staging_.Length(), staging_.Capacity()});
    std::memcpy(buf, staging_.Data(), count);
    return count;
}

std::uint32_t TCommPackage::WritePackage(const void* buf, std::uint32_t len)
{
    Lock lock(lock_);
    if (!active_ || !buf)
        return 0;
    std::uint32_t result = 1;
    if (packageType_ == cptCompatiblePkg) {
        // The caller's own length word is queued as it stands.
        std::memcpy(staging_.Bytes(), buf, packageSize_ + TPackageRecord::HeadSize);
    } else {
        if (len == 0)
            return 0;
        // For example, len 5000 with PackageSize 4096 queues 4096 bytes and returns 4096.
        result = std::min(len, packageSize_.load());
        staging_.SetLength(result);
        std::memcpy(staging_.Data(), buf, result);
    }
    if (!toSend_->In(staging_.Bytes()))
        return 0;
    // Starts the pump when no frame is in flight; otherwise it only pushes more of the current
    // frame.
    _WritePackage();
    return result;
}

void TCommPackage::PurgeRead()
{
    Lock lock(lock_);
    if (!active_)
        return;
    engine_->PurgeRead(false);
    received_->Clear();
}

void TCommPackage::PurgeWrite()
{
    Lock lock(lock_);
    if (!active_)
        return;
    toSend_->Clear();
    engine_->PurgeWrite(false);
}

long TCommPackage::Command(const char* text)
{
    Lock lock(lock_);
    return engine_->Command(text);
}

void TCommPackage::fNewCommNotify(void* Sender, int mask)
{
    int flags = 0;
    {
        Lock lock(lock_);
        if (active_) {
            // The receive and send-empty bits are replaced by package flags; any other engine bits
            // pass through to the package notify.
            flags = mask & ~static_cast<int>(platform::EV_RXCHAR | platform::EV_TXEMPTY);
            if (mask & platform::EV_RXCHAR) {
                if (packageType_ == cptFrameTimeout) {
                    timerEvent_.set();  // the timer thread drains and times the silence
                } else {
                    _ReadHeadTailPackage();
                    // Set whenever any package is waiting, not only when this pass completed one.
                    if (!received_->Empty())
                        flags |= cpnPackageReceived;
                }
            }
            if (mask & platform::EV_TXEMPTY) {
                _WritePackage();
                if (toSend_->Empty())
                    flags |= cpnWriteQueueEmpty;
            }
        }
    }
    if (flags != 0)
        CallNotify(flags);
    if (savedEngineNotify_)
        savedEngineNotify_(Sender, mask);
}

int TCommPackage::readBlock(std::uint8_t* buf, int len)
{
    // A negative result from the engine counts as no bytes, which ends a drain loop.
    return static_cast<int>(std::max<long>(0, engine_->Read(buf, len)));
}

void TCommPackage::_ReadHeadTailPackage()
{
    std::uint8_t buf[readChunk];
    TFrameMarks frameMarks = marks();
    // Drains the engine in chunks of readChunk bytes until a Read returns nothing.
    while (int count = readBlock(buf, readChunk))
        parser_.Feed(frameMarks, buf, static_cast<std::size_t>(count), current_, *received_);
}

bool TCommPackage::_ReadTimeoutPackage()
{
    std::uint8_t buf[readChunk];
    bool readAny = false;
    while (int count = readBlock(buf, readChunk)) {
        readAny = true;
        current_.Append(buf, static_cast<std::uint32_t>(count));
    }
    // Tells drainAfterWait whether bytes came during the wait, which rules out silence.
    return readAny;
}

void TCommPackage::_EncodePackage()
{
    // Caps the count so that a length word copied in from a caller's record (cptCompatiblePkg)
    // cannot run past the data.
    std::uint32_t count = std::min(staging_.Length(), packageSize_.load());
    encoded_.SetLength(EncodeFrame(marks(), staging_.Data(), count, encoded_.Data()));
}

int TCommPackage::writeTail(const std::uint8_t* data, std::uint32_t count)
{
    return static_cast<int>(std::max<long>(0, engine_->Write(data, static_cast<long>(count))));
}

void TCommPackage::_WritePackage()
{
    // A frame in flight is finished before the next one is taken. For example, if the engine
    // accepts 60 of 100 bytes, handedOver_ becomes 60, and the next EV_TXEMPTY writes the last 40
    // bytes from offset 60.
    if (handedOver_ < encoded_.Length()) {
        handedOver_ += writeTail(encoded_.Data() + handedOver_, encoded_.Length() - handedOver_);
        return;
    }
    if (toSend_->Empty())
        return;
    if (packageType_ == cptFrameTimeout) {
        // Unframed: the record itself becomes encoded_, so its length head gives the count of
        // bytes to send.
        toSend_->Out(encoded_.Bytes());
    } else {
        toSend_->Out(staging_.Bytes());
        _EncodePackage();
    }
    handedOver_ = writeTail(encoded_.Data(), encoded_.Length());
}

std::uint32_t TCommPackage::drainAfterWait(bool timedOut, bool& completed)
{
    Lock lock(lock_);
    completed = false;
    // An inactive layer sleeps until a reset wakes it.
    if (!active_)
        return platform::WaitForever;
    if (packageType_ != cptFrameTimeout) {
        // The hook parses on every EV_RXCHAR, but a ring that filled while
        // the layer was off raises none until something makes room in it.
        std::uint32_t before = received_->Used();
        _ReadHeadTailPackage();
        completed = received_->Used() > before;
        return platform::WaitForever;
    }
    bool readAny = _ReadTimeoutPackage();
    // Only a wait that ran its whole interval proves the silence; an early
    // wake (new bytes, a changed interval) does not.
    if (!readAny && timedOut && !current_.Empty()) {
        received_->In(current_.Bytes());
        current_.SetLength(0);
        completed = true;
    }
    // With an interval of 50: bytes arrive, the hook wakes the thread, and it reads them into
    // current_ and waits 50 ms. Each new byte wakes it early and restarts the 50 ms. A full 50 ms
    // with nothing read queues the package.
    return current_.Empty() ? platform::WaitForever : packageInterval_.load();
}

void TCommPackage::_TimerThread()
{
    std::uint32_t wait = platform::WaitForever;
    while (run_) {
        // wait returns false when the interval ran out, which drainAfterWait takes as timedOut.
        bool woken = timerEvent_.wait(wait);
        if (!run_)
            break;
        bool completed;
        wait = drainAfterWait(!woken, completed);
        if (!completed)
            continue;
        // A throwing handler must not end the program from this thread.
        try {
            // drainAfterWait has already released lock_, so the handler may call back into the
            // layer.
            CallNotify(cpnPackageReceived);
        } catch (...) {
            platform::traceSwallowedException("the package timer thread");
        }
    }
}

}  // namespace KestrumComm32
