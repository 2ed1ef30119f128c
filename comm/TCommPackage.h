#pragma once
// The packet layer: cuts the engine's received bytes into packages (by head
// and tail marks, or by a silent interval) and frames outgoing packages.
// It hooks in front of the engine's notify closure and runs one timer thread
// for as long as it exists.
//
// In cptFrameTimeout the timer thread drains the engine's receive ring; a
// package ends after one whole PackageInterval without new bytes. While no
// package is in progress the thread sleeps until bytes arrive (the hook wakes
// it on EV_RXCHAR), so an idle port costs no package ticks. In the head/tail
// types the hook parses, and the timer thread parses once more whenever it
// is woken (every switch and rebuild wakes it), so bytes that sat in the
// ring while the layer was off are taken too.
//
// One mutex serialises everything that touches the parser, the send pump,
// the package rings and the sizes: the engine's read thread (parse, pump),
// the timer thread (silence framing), the callers of ReadPackage and
// WritePackage, and the setters that reset or rebuild. Notifications are
// raised after the mutex is released, so a handler may call back in.
#include "comm/HeadTailFraming.h"
#include "comm/TComm32.h"
#include "comm/TCommPackageQueue.h"
#include "comm/TPackageRecord.h"
#include "platform/events/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace KestrumComm32 {

enum TCommPackageType : std::uint8_t {
    cptCompatiblePkg = 0,  // head/tail framing; callers move whole records {length, data}
    cptFrameHeadTail = 1,  // head/tail framing with escapes
    cptFrameTimeout = 2,   // unframed; a package ends after PackageInterval ms of silence
};

// Notification flags, passed with the engine's other event bits.
inline constexpr int cpnPackageReceived = 1;
inline constexpr int cpnWriteQueueEmpty = 4;

class TCommPackage {
public:
    using TPackageNotify = std::function<void(void* Sender, int NotifyType)>;

    static constexpr std::uint8_t DefaultFrameHead = 0xEB;
    static constexpr std::uint8_t DefaultFrameTail = 0xEE;
    static constexpr std::uint8_t DefaultFrameCtrl = 0xEC;
    // The largest PackageSize whose ring record and encoded frame sizes fit
    // in 32 bits; a larger one is refused as a package that cannot be had.
    static constexpr std::uint32_t MaxPackageSize = INT32_MAX - TPackageRecord::HeadSize;

    // Made and destroyed while the engine is closed: the hook is swapped in
    // and out of the engine's notify closure, which its threads call.
    explicit TCommPackage(TComm32* engine);
    virtual ~TCommPackage();
    TCommPackage(const TCommPackage&) = delete;
    TCommPackage& operator=(const TCommPackage&) = delete;

    // cptCompatiblePkg moves whole records (PackageSize + 4 bytes, length word
    // first) and returns 1 or 0. The other types return the data byte count;
    // ReadPackage(nullptr, 0) only peeks at the next package's length.
    virtual std::uint32_t ReadPackage(void* buf, std::uint32_t len);
    virtual std::uint32_t WritePackage(const void* buf, std::uint32_t len);
    virtual void PurgeRead();
    virtual void PurgeWrite();
    // The engine's Command under the layer's lock: the hook hands the rest
    // of a package to the same send ring from the read thread.
    long Command(const char* text);
    virtual void CallNotify(int flags);

    bool fGetActive() const { return active_.load(); }
    // Every switch resets the parser and the pump and empties both rings.
    void fSetActive(bool value);

    std::uint32_t fGetQSize() const { return queueSize_.load(); }
    // Both allocate everything anew before changing anything, so a failure
    // (std::bad_alloc) leaves the layer as it was.
    void fSetQSize(std::uint32_t n);
    std::uint32_t fGetPkgSz() const { return packageSize_.load(); }
    void fSetPkgSz(std::uint32_t n);
    TCommPackageType fGetPkgType() const { return packageType_.load(); }
    void fSetPkgType(TCommPackageType type);
    std::uint32_t fGetPkgInterval() const { return packageInterval_.load(); }
    void fSetPkgInterval(std::uint32_t ms);
    bool fGetDblFrameMark() const { return DoubleFrameMark.load(); }
    void fSetDblFrameMark(bool value) { DoubleFrameMark = value; }

    // The package notify closure (the device component installs its own).
    void fSetNotify(TPackageNotify notify);

    // The engine's notify closure while this layer exists.
    void fNewCommNotify(void* Sender, int mask);

    // For an engine that is destroyed before this layer: the layer no longer
    // touches it, and its hook stays installed until the engine is gone.
    void DetachEngine() { engine_ = nullptr; }

    std::atomic<std::uint8_t> FrameHead{DefaultFrameHead};
    std::atomic<std::uint8_t> FrameTail{DefaultFrameTail};
    std::atomic<std::uint8_t> FrameCtrl{DefaultFrameCtrl};
    std::atomic<bool> DoubleFrameMark{true};

private:
    using Lock = std::unique_lock<std::mutex>;

    TFrameMarks marks() const;
    void resetLocked(bool value);
    template <class Change>
    void rebuildLocked(Change change);

    void _EncodePackage();
    void _ReadHeadTailPackage();
    bool _ReadTimeoutPackage();
    void _WritePackage();
    void _TimerThread();
    std::uint32_t drainAfterWait(bool timedOut, bool& completed);
    int readBlock(std::uint8_t* buf, int len);
    int writeTail(const std::uint8_t* data, std::uint32_t count);

    TComm32* engine_;
    TCommNotifyEvent savedEngineNotify_;

    std::mutex notifyLock_;
    TPackageNotify notify_;

    mutable std::mutex lock_;
    std::atomic<bool> active_{false};
    std::atomic<std::uint32_t> queueSize_{16};
    std::atomic<std::uint32_t> packageSize_{4096};
    std::atomic<TCommPackageType> packageType_{cptCompatiblePkg};
    std::atomic<std::uint32_t> packageInterval_{50};

    THeadTailParser parser_;
    std::uint32_t handedOver_ = 0;
    std::unique_ptr<TCommPackageQueue> received_;
    std::unique_ptr<TCommPackageQueue> toSend_;
    TPackageRecord current_;
    TPackageRecord encoded_;
    TPackageRecord staging_;

    std::atomic<bool> run_{true};
    platform::Event timerEvent_{false};
    std::thread timerThread_;
};

}  // namespace KestrumComm32
