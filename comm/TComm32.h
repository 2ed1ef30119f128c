#pragma once
// The serial engine: owns one serial port and, while it is open, a read
// thread (port events, received bytes into the receive ring), a write thread
// (the send ring to the port in chunks of at most 256 bytes) and a timer
// thread (carrier and ring every 200 ms). Every port event goes to the notify
// closure as a mask of EV_ bits. Callers only touch the two rings.
//
// Thread safety:
// - Read (and PurgeRead) take from the receive ring: one consumer at a time.
//   While a packet layer is active on the engine, it is that consumer.
// - Write and Command (and PurgeWrite) fill the send ring: one producer at a
//   time. A packet layer's hook hands packages to the ring from the read
//   thread, so beside an active layer every caller goes through the layer
//   (the device component routes Command there).
// - Open, Close and the setters belong to the one thread that controls the
//   port. Close may also run from the notify closure on a port thread: it
//   does not wait for that thread, which ends once the closure returns.
// - The notify closure runs on the read thread, the timer thread and the
//   thread calling Open or Close; the after-open and before-close closures on
//   the thread calling Open or Close. Set the closures while the port is
//   closed. Ring sizes change only while it is closed.
// - The getters of Active, the modem status, DeviceLost and DisableWrite may
//   be called from any thread.
#include "comm/EComm32Error.h"
#include "comm/TCommQueue.h"
#include "platform/events/Event.h"
#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace KestrumComm32 {

// Closures take the engine as Sender.
using TCommNotifyEvent = std::function<void(void* Sender, int Mask)>;
using TCommEvent = std::function<void(void* Sender)>;

class TComm32 {
public:
    // Flow-control codes, the modem's "&K" values; any other value means none.
    enum TFlowControl : int {
        FlowNone = 0,
        FlowRtsCts = 3,
        FlowXonXoff = 4,
        FlowTranXonXoff = 5,
        FlowRtsCtsXonXoff = 6,
    };

    // What Open and Close report to the notify closure: the modem lines may
    // have changed (EV_CTS, EV_DSR and EV_RLSD together, 0x38).
    static constexpr int OpenCloseEvents = platform::EV_CTS | platform::EV_DSR | platform::EV_RLSD;

    static constexpr const char* Fmt_COMn = "\\\\.\\COM%d";
    static constexpr const char* Str_ResetModem = "ATZ\r";
    static constexpr const char* Fmt_InitModem = "ATE0&K%dS0=%d\r";

    TComm32();
    // Opens ports through the given opener instead of the machine's devices.
    explicit TComm32(platform::SerialDeviceOpener opener);
    virtual ~TComm32();
    TComm32(const TComm32&) = delete;
    TComm32& operator=(const TComm32&) = delete;

    virtual long Read(void* buf, long len);
    virtual long Write(const void* buf, long len);
    virtual long Command(const char* text);
    virtual void PurgeRead(bool abort);
    virtual void PurgeWrite(bool abort);
    virtual void ResetModem();
    virtual void InitModem();
    virtual bool EscapeCommFunction(unsigned long function);
    // Both throw EComm32Error.
    virtual void Open();
    virtual void Close();
    virtual void CommNotify(int mask);
    virtual void CommAfterOpen();
    virtual void CommBeforeClose();
    // One tick of the timer thread.
    virtual void fmsgCommTimer();

    bool fGetActive() const { return active_.load(std::memory_order_acquire); }
    // The open port, null while closed.
    platform::SerialDevice* fGetHandle() const;
    // Line settings used at the next Open.
    platform::DCB& fGetDCB() { return dcb_; }
    const platform::DCB& fGetDCB() const { return dcb_; }
    int fGetPortNo() const { return portNo_; }
    // Also formats the device path; the caller closes the port first.
    void fSetPortNo(int n);
    const std::string& fGetDevicePath() const { return devicePath_; }
    unsigned long fGetInSize() const { return inSize_; }
    void fSetInSize(unsigned long n) { inSize_ = static_cast<std::uint32_t>(n); }
    unsigned long fGetOutSize() const { return outSize_; }
    void fSetOutSize(unsigned long n) { outSize_ = static_cast<std::uint32_t>(n); }
    std::uint8_t fGetAutoAnswer() const { return autoAnswer_; }
    void fSetAutoAnswer(std::uint8_t rings) { autoAnswer_ = rings; }
    // Take received bytes with Read: while the receive ring is full the read
    // thread leaves bytes in the driver until Read makes room.
    TCommQueue* fGetInQueue() { return inQueue_.get(); }
    TCommQueue* fGetOutQueue() { return outQueue_.get(); }
    bool fGetDisableWrite() const { return writeDisabled_.load(); }
    void fSetDisableWrite(bool disable) { writeDisabled_.store(disable); }
    // MS_ bits as last read.
    std::uint32_t fGetModemStatus() const { return modemStatus_.load(); }
    // The open port's device is gone (unplugged, hung up), reported as EV_ERR:
    // nothing more comes or goes until it is closed and opened again. Close
    // then empties the send ring, so no byte meant for the lost device goes
    // to the next one; the flag stays set until the next Open, which empties
    // the ring once more.
    bool fGetDeviceLost() const { return deviceLost_.load(); }
    std::uint32_t fGetTimerPeriod() const { return timerPeriod_.load(); }
    void fSetTimerPeriod(std::uint32_t ms) { timerPeriod_.store(ms); }

    bool fGetDTR() const;
    void fSetDTR(bool on);
    bool fGetRTS() const;
    void fSetRTS(bool on);
    TFlowControl fGetFCtrl() const;
    void fSetFCtrl(TFlowControl code);

    TCommNotifyEvent fGetOnCommNotify() const { return onCommNotify_; }
    void fSetOnCommNotify(TCommNotifyEvent closure) { onCommNotify_ = std::move(closure); }
    TCommEvent fGetOnAfterOpen() const { return onAfterOpen_; }
    void fSetOnAfterOpen(TCommEvent closure) { onAfterOpen_ = std::move(closure); }
    TCommEvent fGetOnBeforeClose() const { return onBeforeClose_; }
    void fSetOnBeforeClose(TCommEvent closure) { onBeforeClose_ = std::move(closure); }

    struct TPortSession;

protected:
    static void _ReadThread(TComm32* comm, std::shared_ptr<TPortSession> session);
    static void _WriteThread(TComm32* comm, std::shared_ptr<TPortSession> session);
    static void _TimerThread(TComm32* comm, std::shared_ptr<TPortSession> session);

private:
    TErrorCode openPort(TPortSession& session, std::error_code& systemError);
    TErrorCode startThreads();
    TErrorCode stopThreads();
    void applyLineFlags();
    void takeLineFlagsFromDCB();
    bool receivePaused(platform::SerialDevice& device);
    void readWaiting(platform::SerialDevice& device);
    void handleLineEvents(platform::SerialDevice& device, std::uint32_t& mask);
    void handleTransmitEmpty(TPortSession& session, std::uint32_t& mask);
    long queue(const void* buf, long len);
    long takeChunk(char* chunk);
    platform::SerialDevice* openDevice() const;
    bool takeCarrierBit(std::uint32_t status);
    bool ringHoldOffRunning();
    void signalRoom();
    bool clearToSend() const;
    void discardSendRing();

    platform::SerialDeviceOpener opener_;
    std::shared_ptr<TPortSession> session_;
    // What the threads and Write reach of the open session; null while closed.
    std::atomic<platform::SerialDevice*> device_{nullptr};
    std::atomic<platform::Event*> writeKick_{nullptr};
    platform::DCB dcb_;
    std::atomic<bool> active_{false};
    std::atomic<bool> writeDisabled_{false};
    std::atomic<bool> deviceLost_{false};
    bool dtr_ = true;
    bool rts_ = true;
    int portNo_ = 2;
    std::string devicePath_;
    std::uint32_t inSize_ = 1200;
    std::uint32_t outSize_ = 1200;
    std::uint8_t autoAnswer_ = 0;
    std::unique_ptr<TCommQueue> inQueue_;
    std::unique_ptr<TCommQueue> outQueue_;
    // Held by the write thread while it takes a chunk and by PurgeWrite.
    std::mutex sendTaking_;
    TCommNotifyEvent onCommNotify_;
    TCommEvent onAfterOpen_;
    TCommEvent onBeforeClose_;
    std::thread readThread_;
    std::thread writeThread_;
    std::thread timerThread_;
    // Threads that outlived Close's wait; joined by the destructor.
    std::vector<std::thread> lingering_;
    std::atomic<std::uint32_t> modemStatus_{0};
    std::atomic<std::uint32_t> timerPeriod_{200};
    const std::uint32_t ringHoldOff_ = 15;
    std::atomic<std::uint32_t> tickCounter_{0};
    // Set by the read thread while it waits for the receive ring to have
    // room; Read then signals room_.
    std::atomic<bool> wantRoom_{false};
    platform::Event room_{false};
    bool ctsFlow_ = false;
};

}  // namespace KestrumComm32
