#pragma once
// The device component: one serial engine with a packet layer on it, behind
// properties (accessor pairs fGetX / fSetX) and events. Notifications from
// the engine's and the layer's threads reach the handlers on the thread that
// made the component (through its GUI-thread queue) while SyncEvents is set,
// else at once on the notifying thread. Every handler gets the component as
// Sender.
//
// Thread safety:
// - Read, ReadPackage and PurgeRead: one consumer at a time (with UsePackage
//   set the packet layer serialises its callers, but a package goes to one
//   of them only).
// - Write, WritePackage, Command and PurgeWrite: with UsePackage set they all
//   pass the packet layer's lock, so they may come from any thread. Raw
//   writes (UsePackage clear) are the engine's send ring's one producer:
//   Write and Command then come from one thread at a time. Command always
//   goes through the layer's lock, so it never runs beside the layer's hook,
//   which hands the rest of a package to the same ring from the read thread;
//   its bytes may land between the pieces of a package that did not fit the
//   send ring at once.
// - Active, UsePackage and every setter belong to the thread that made the
//   component. A handler may set Active false: with SyncEvents set it runs
//   on that thread anyway; without, Close from a port thread does not wait
//   for that thread.
// - Set the handlers before opening: the port's threads read them.
#include "comm/TComm32.h"
#include "comm/TCommPackage.h"
#include "comm/TZelCommFrameSettings.h"
#include "platform/events/GuiQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned WM_EVCOMM = WM_USER + 2;     // engine events
inline constexpr unsigned WM_EVPACKAGE = WM_USER + 3;  // package notifications

enum TBaudRate : std::uint8_t {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
    br38400, br56000, br57600, br115200, br128000, br256000,
};
enum TParity : std::uint8_t { ptNoParity, ptOddParity, ptEvenParity, ptMarkParity, ptSpaceParity };
enum TStopBits : std::uint8_t { sbOneStopBit, sbOne_5_StopBits, sbTwoStopBit };
enum TFlowControl : std::uint8_t { fcNone, fcRtsCts, fcXonXoff, fcTranXonXoff, fcRtsCtsXonXoff };

using KestrumComm32::TCommPackageType;
using KestrumComm32::cptCompatiblePkg;
using KestrumComm32::cptFrameHeadTail;
using KestrumComm32::cptFrameTimeout;
using KestrumComm32::cpnPackageReceived;
using KestrumComm32::cpnWriteQueueEmpty;

// Bits of fGetModemStatus().
enum TModemStatusBit : std::uint8_t { msCTS = 1, msDSR = 2, msRING = 4, msRLSD = 8 };

class TZelCustomCommDevice {
public:
    using TNotifyEvent = std::function<void(void* Sender)>;
    using TCommNotifyEvent = std::function<void(void* Sender, int NotifyType)>;

    // The hidden receiver of notifications belongs to the calling thread.
    TZelCustomCommDevice();
    virtual ~TZelCustomCommDevice();
    TZelCustomCommDevice(const TZelCustomCommDevice&) = delete;
    TZelCustomCommDevice& operator=(const TZelCustomCommDevice&) = delete;

    // Through the packet layer while UsePackage is set, else raw bytes.
    virtual long Read(void* buf, long len);
    virtual long Write(const void* buf, long len);
    virtual long Command(const char* text);
    // Whole records in cptCompatiblePkg; elsewhere ReadPackage(buf) only tells
    // whether a non-empty package waits and WritePackage(buf) does nothing.
    virtual bool ReadPackage(void* buf);
    virtual bool WritePackage(const void* buf);
    virtual std::uint32_t ReadPackage(void* buf, std::uint32_t len);
    virtual std::uint32_t WritePackage(const void* buf, std::uint32_t len);
    virtual void PurgeRead(bool abort);
    virtual void PurgeWrite(bool abort);
    virtual void ResetModem();
    virtual void InitModem();
    virtual bool EscapeCommFunction(unsigned long function);
    virtual void EvCommNotify(void* Sender, int NotifyType);
    virtual void EvPackageNotify(void* Sender, int NotifyType);
    virtual void EvAfterOpen(void* Sender);
    virtual void EvBeforeClose(void* Sender);

    // Opening or closing throws EComm32Error and leaves the packet layer as it was.
    bool fGetActive() const;
    void fSetActive(bool value);
    bool fGetUsePackage() const { return usePackage_; }
    // Keeps the port as it is; switches the layer, discarding its packages.
    void fSetUsePackage(bool value);
    bool fGetSyncEvents() const { return syncEvents_; }
    void fSetSyncEvents(bool value) { syncEvents_ = value; }

    // The setters of the line, the port and the driver sizes close the port
    // and leave it closed.
    int fGetPort() const;
    void fSetPort(int n);
    TBaudRate fGetBaud() const;
    void fSetBaud(TBaudRate value);
    TParity fGetParity() const;
    void fSetParity(TParity value);
    int fGetByteSize() const;
    void fSetByteSize(int value);
    TStopBits fGetStopBits() const;
    void fSetStopBits(TStopBits value);
    TFlowControl fGetFlCtrl() const;
    void fSetFlCtrl(TFlowControl value);
    int fGetAutAns() const;
    void fSetAutAns(int value);
    long fGetHwInSize() const;
    void fSetHwInSize(long n);
    long fGetHwOutSize() const;
    void fSetHwOutSize(long n);
    // Ring sizes; the setters do nothing while the port is open.
    long fGetInBufSize() const;
    void fSetInBufSize(long n);
    long fGetOutBufSize() const;
    void fSetOutBufSize(long n);

    long fGetQSize() const;
    void fSetQSize(long n);
    long fGetPkgSz() const;
    void fSetPkgSz(long n);
    TCommPackageType fGetPkgType() const;
    void fSetPkgType(TCommPackageType value);
    long fGetPkgInterval() const;
    void fSetPkgInterval(long ms);

    TZelCommFrameSettings* fGetFrameSettings() const { return frameSettings_.get(); }
    // Copies head, tail and control byte, not DoubleFrameMark.
    void fSetFrameSettings(const TZelCommFrameSettings* settings);

    platform::SerialDevice* fGetHandle() const;
    KestrumComm32::TCommQueue* fGetInQueue() const;
    KestrumComm32::TCommQueue* fGetOutQueue() const;
    std::uint8_t fGetModemStatus() const;
    bool fGetCTS() const { return fGetModemStatus() & msCTS; }
    bool fGetDSR() const { return fGetModemStatus() & msDSR; }
    bool fGetRING() const { return fGetModemStatus() & msRING; }
    bool fGetRLSD() const { return fGetModemStatus() & msRLSD; }
    // The open port's device is gone (see TComm32::fGetDeviceLost); the
    // engine reports it as EV_ERR.
    bool fGetDeviceLost() const;
    bool fGetDisableWrite() const;
    void fSetDisableWrite(bool value);
    bool fGetDTR() const;
    void fSetDTR(bool value);
    bool fGetRTS() const;
    void fSetRTS(bool value);

    // Set before opening: the threads read them while the port is open.
    TCommNotifyEvent OnPackage;
    TCommNotifyEvent OnCommNotify;
    TNotifyEvent AfterOpen;
    TNotifyEvent BeforeClose;

protected:
    // Stops every thread that could still call into the component; the
    // destructor of each class runs it first, before the class's own part is
    // gone. Runs once.
    void _Shutdown();

private:
    void closePort();
    void _EvComm(void* Sender, int mask);
    void _EvPackage(void* Sender, int flags);
    void _EvAfterOpen(void* Sender);
    void _EvBeforeClose(void* Sender);
    // Posts the message to the hidden receiver with SyncEvents, else handles it at once.
    void deliver(unsigned message, void* sender, int value);
    void _EvNotifyProc(unsigned message, void* wParam, int lParam);

    // Declared in the order of making; destroyed the other way round.
    std::unique_ptr<platform::GuiQueue> window_;
    std::unique_ptr<KestrumComm32::TComm32> engine_;
    std::unique_ptr<KestrumComm32::TCommPackage> package_;
    std::unique_ptr<TZelCommFrameSettings> frameSettings_;
    bool usePackage_ = false;
    std::atomic<bool> syncEvents_{true};
    // Set by the destructor: from then on no notification reaches a handler.
    std::atomic<bool> detached_{false};
};
