/*
 * Forwards the component's calls to a serial engine and a packet layer it owns, choosing between
 * them by UsePackage. It turns the engine's and the layer's callbacks into the virtual Ev methods
 * and then the handler fields. Callbacks pass through deliver, which posts them to the GUI queue
 * or calls them at once, and the detached flag cuts them off once _Shutdown has begun. Line
 * settings go into the engine's DCB through tables that map the enums to driver values. fSetActive
 * keeps the layer running only while the engine is open and packages are on.
 */
#include "comm/TZelCustomCommDevice.h"

#include <algorithm>
#include <array>
#include <iterator>

using KestrumComm32::EComm32Error;
using KestrumComm32::TComm32;
using KestrumComm32::TCommPackage;
using KestrumComm32::TCommQueue;

namespace {

// Indexed by TBaudRate: entry i is the rate for enum value i, so br9600 (6) maps to 9600, and the
// order must match the enum's.
constexpr std::array<std::uint32_t, 15> baudRates = {
    110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000,
};
// Used by fSetBaud for an index outside the table; it equals the br115200 that fGetBaud reports
// for rates it does not know.
constexpr std::uint32_t fallbackBaudRate = 115200;

// Indexed by TFlowControl in the same way, with fcNone at 0.
constexpr std::array<TComm32::TFlowControl, 5> flowCodes = {
    TComm32::FlowNone, TComm32::FlowRtsCts, TComm32::FlowXonXoff, TComm32::FlowTranXonXoff,
    TComm32::FlowRtsCtsXonXoff,
};

std::uint8_t clampToByte(int value)
{
    // Example: 300 becomes 255 and -1 becomes 0, rather than the int's low byte.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// A length beyond 32 bits asks for as much as the packet layer can move, not
// for what its low bits would say (a multiple of 4 GiB would become a peek).
std::uint32_t packageLength(long len)
{
    // Zero or a negative length gives 0, the same length that ReadPackage(buf) and
    // WritePackage(buf) pass.
    if (len <= 0)
        return 0;
    // Example: where long is 64 bits, a length of 5 GiB gives UINT32_MAX.
    return static_cast<std::uint32_t>(std::min<unsigned long>(static_cast<unsigned long>(len), UINT32_MAX));
}

}  // namespace

TZelCustomCommDevice::TZelCustomCommDevice()
    : window_(platform::makeGuiQueue()), engine_(std::make_unique<TComm32>())
{
    // The hooks capture this, so no thread may call them once the object is gone; _Shutdown closes
    // that path before destruction.
    engine_->fSetOnCommNotify([this](void* Sender, int mask) { _EvComm(Sender, mask); });
    engine_->fSetOnAfterOpen([this](void* Sender) { _EvAfterOpen(Sender); });
    engine_->fSetOnBeforeClose([this](void* Sender) { _EvBeforeClose(Sender); });
    // The layer is made after the engine hooks are in place and holds a pointer to the engine, so
    // the engine must outlive it; frameSettings_ in turn points into the layer.
    package_ = std::make_unique<TCommPackage>(engine_.get());
    package_->fSetNotify([this](void* Sender, int flags) { _EvPackage(Sender, flags); });
    frameSettings_ = std::make_unique<TZelCommFrameSettings>(package_.get());
}

TZelCustomCommDevice::~TZelCustomCommDevice()
{
    _Shutdown();
}

void TZelCustomCommDevice::_Shutdown()
{
    // exchange turns a second call into a no-op, since both TZelCommDevice's destructor and this
    // class's destructor call it. Setting the flag first also stops deliver and the open and close
    // hooks at once.
    if (detached_.exchange(true))
        return;
    // The layer's notify is cleared and the layer stopped before the engine closes, so no package
    // notification starts while the port's threads wind down.
    package_->fSetNotify(nullptr);
    package_->fSetActive(false);
    try {
        engine_->Close();
    } catch (const EComm32Error&) {
        // A thread outlived the wait and may still be inside the packet
        // layer's hook. The engine joins it when destroyed, so it goes first,
        // while the layer is still there; everything is freed all the same.
        package_->DetachEngine();
        engine_.reset();
    }
}

// --- notification path ---

void TZelCustomCommDevice::_EvComm(void* Sender, int mask)
{
    deliver(WM_EVCOMM, Sender, mask);
}

void TZelCustomCommDevice::_EvPackage(void* Sender, int flags)
{
    deliver(WM_EVPACKAGE, Sender, flags);
}

void TZelCustomCommDevice::deliver(unsigned message, void* sender, int value)
{
    // detached_ is read on every call because an engine thread may notify while _Shutdown runs on
    // another thread.
    if (detached_)
        return;
    // The lambda copies message, sender and value, so nothing on the notifying thread's stack is
    // needed when the GUI thread runs it; it still captures this.
    if (syncEvents_)
        window_->post([this, message, sender, value] { _EvNotifyProc(message, sender, value); });
    else
        _EvNotifyProc(message, sender, value);
}

void TZelCustomCommDevice::_EvAfterOpen(void* Sender)
{
    if (!detached_)
        EvAfterOpen(Sender);
}

void TZelCustomCommDevice::_EvBeforeClose(void* Sender)
{
    if (!detached_)
        EvBeforeClose(Sender);
}

void TZelCustomCommDevice::_EvNotifyProc(unsigned message, void* wParam, int lParam)
{
    // Any other message number is ignored.
    if (message == WM_EVCOMM)
        EvCommNotify(wParam, lParam);
    else if (message == WM_EVPACKAGE)
        EvPackageNotify(wParam, lParam);
}

void TZelCustomCommDevice::EvCommNotify(void*, int NotifyType)
{
    // The engine's or the layer's Sender is dropped; handlers get the component itself.
    if (OnCommNotify)
        OnCommNotify(this, NotifyType);
}

void TZelCustomCommDevice::EvPackageNotify(void*, int NotifyType)
{
    if (OnPackage)
        OnPackage(this, NotifyType);
}

void TZelCustomCommDevice::EvAfterOpen(void*)
{
    if (AfterOpen)
        AfterOpen(this);
}

void TZelCustomCommDevice::EvBeforeClose(void*)
{
    if (BeforeClose)
        BeforeClose(this);
}

// --- operations ---

long TZelCustomCommDevice::Read(void* buf, long len)
{
    // With packages on, packageLength narrows the long length and the layer's count is widened
    // back; without them, the engine gets the length as given.
    if (usePackage_)
        return static_cast<long>(package_->ReadPackage(buf, packageLength(len)));
    return engine_->Read(buf, len);
}

long TZelCustomCommDevice::Write(const void* buf, long len)
{
    if (usePackage_)
        return static_cast<long>(package_->WritePackage(buf, packageLength(len)));
    return engine_->Write(buf, len);
}

long TZelCustomCommDevice::Command(const char* text)
{
    return package_->Command(text);
}

bool TZelCustomCommDevice::ReadPackage(void* buf)
{
    // Length 0 asks for the layer's whole-record form, and any nonzero count counts as success.
    return package_->ReadPackage(buf, 0) != 0;
}

bool TZelCustomCommDevice::WritePackage(const void* buf)
{
    return package_->WritePackage(buf, 0) != 0;
}

std::uint32_t TZelCustomCommDevice::ReadPackage(void* buf, std::uint32_t len)
{
    return package_->ReadPackage(buf, len);
}

std::uint32_t TZelCustomCommDevice::WritePackage(const void* buf, std::uint32_t len)
{
    return package_->WritePackage(buf, len);
}

void TZelCustomCommDevice::PurgeRead(bool abort)
{
    // abort matters only for the raw engine; the packet layer's purge takes no such choice.
    if (usePackage_)
        package_->PurgeRead();
    else
        engine_->PurgeRead(abort);
}

void TZelCustomCommDevice::PurgeWrite(bool abort)
{
    if (usePackage_)
        package_->PurgeWrite();
    else
        engine_->PurgeWrite(abort);
}

void TZelCustomCommDevice::ResetModem()
{
    engine_->ResetModem();
}

void TZelCustomCommDevice::InitModem()
{
    engine_->InitModem();
}

bool TZelCustomCommDevice::EscapeCommFunction(unsigned long function)
{
    return engine_->EscapeCommFunction(function);
}

// --- opening and the packet layer ---

bool TZelCustomCommDevice::fGetActive() const
{
    // With packages on, the component counts as open only when both the engine and the layer run.
    if (usePackage_)
        return engine_->fGetActive() && package_->fGetActive();
    return engine_->fGetActive();
}

void TZelCustomCommDevice::fSetActive(bool value)
{
    // layerWanted is fixed before the engine is touched. Example: with packages off, value true
    // and the layer still running, the engine stays open and the layer is stopped. With packages
    // on, value true and the port closed, Open runs first and then the layer starts.
    bool layerWanted = usePackage_ && value;
    if (value != engine_->fGetActive()) {
        if (value)
            engine_->Open();
        else
            engine_->Close();
    }
    if (layerWanted != package_->fGetActive())
        package_->fSetActive(layerWanted);
}

void TZelCustomCommDevice::fSetUsePackage(bool value)
{
    // The active state is read under the old setting, since fGetActive depends on usePackage_.
    // Example: port open with packages off, then switched on: active is true, so fSetActive(true)
    // leaves the engine open and starts the layer.
    bool active = fGetActive();
    usePackage_ = value;
    fSetActive(active);
}

// Switches the packet layer off with the port: with packages on, Read, Write
// and the package calls then give 0 while the port is closed, and the next
// opening starts the layer afresh, as after Active = false.
void TZelCustomCommDevice::closePort()
{
    fSetActive(false);
}

// --- port and line settings ---

int TZelCustomCommDevice::fGetPort() const
{
    return engine_->fGetPortNo();
}

void TZelCustomCommDevice::fSetPort(int n)
{
    closePort();
    engine_->fSetPortNo(n);
}

TBaudRate TZelCustomCommDevice::fGetBaud() const
{
    // A reverse lookup of the DCB rate in the table, where the position found is the enum value; a
    // rate missing from the table reads as br115200.
    auto found = std::find(baudRates.begin(), baudRates.end(), engine_->fGetDCB().BaudRate);
    if (found == baudRates.end())
        return br115200;
    return static_cast<TBaudRate>(std::distance(baudRates.begin(), found));
}

void TZelCustomCommDevice::fSetBaud(TBaudRate value)
{
    closePort();
    // An enum value past the table, such as one cast from 20, stores 115200.
    engine_->fGetDCB().BaudRate = value < baudRates.size() ? baudRates[value] : fallbackBaudRate;
}

TParity TZelCustomCommDevice::fGetParity() const
{
    std::uint8_t parity = engine_->fGetDCB().Parity;
    // TParity's numbers are the DCB parity codes, so 1 to 4 map straight across. Any other stored
    // code reads as no parity, and fSetParity likewise stores 0 for anything outside 1 to 4.
    return parity >= ptOddParity && parity <= ptSpaceParity ? static_cast<TParity>(parity) : ptNoParity;
}

void TZelCustomCommDevice::fSetParity(TParity value)
{
    closePort();
    engine_->fGetDCB().Parity = value >= ptOddParity && value <= ptSpaceParity ? value : 0;
}

int TZelCustomCommDevice::fGetByteSize() const
{
    return engine_->fGetDCB().ByteSize;
}

void TZelCustomCommDevice::fSetByteSize(int value)
{
    // The value is only clamped to the byte range: 300 is stored as 255, with no check against the
    // data-bit sizes a port accepts.
    std::uint8_t size = clampToByte(value);
    closePort();
    engine_->fGetDCB().ByteSize = size;
}

TStopBits TZelCustomCommDevice::fGetStopBits() const
{
    std::uint8_t stopBits = engine_->fGetDCB().StopBits;
    // Stop-bit codes 1 and 2 match sbOne_5_StopBits and sbTwoStopBit; any other code reads as one
    // stop bit, and the setter stores 0 for such a value.
    return stopBits == sbOne_5_StopBits || stopBits == sbTwoStopBit ? static_cast<TStopBits>(stopBits)
                                                                    : sbOneStopBit;
}

void TZelCustomCommDevice::fSetStopBits(TStopBits value)
{
    closePort();
    engine_->fGetDCB().StopBits = value == sbOne_5_StopBits || value == sbTwoStopBit ? value : 0;
}

TFlowControl TZelCustomCommDevice::fGetFlCtrl() const
{
    // The search starts after FlowNone, so FlowNone and any unknown mode both give fcNone. A found
    // position is the TFlowControl value, for example FlowXonXoff at 2 gives fcXonXoff.
    auto found = std::find(flowCodes.begin() + 1, flowCodes.end(), engine_->fGetFCtrl());
    if (found == flowCodes.end())
        return fcNone;
    return static_cast<TFlowControl>(std::distance(flowCodes.begin(), found));
}

void TZelCustomCommDevice::fSetFlCtrl(TFlowControl value)
{
    closePort();
    engine_->fSetFCtrl(value < flowCodes.size() ? flowCodes[value] : TComm32::FlowNone);
}

int TZelCustomCommDevice::fGetAutAns() const
{
    return engine_->fGetAutoAnswer();
}

void TZelCustomCommDevice::fSetAutAns(int value)
{
    // Unlike the line setters this one leaves the port open; the value is clamped to 0..255.
    engine_->fSetAutoAnswer(clampToByte(value));
}

long TZelCustomCommDevice::fGetHwInSize() const
{
    return static_cast<long>(engine_->fGetInSize());
}

void TZelCustomCommDevice::fSetHwInSize(long n)
{
    closePort();
    engine_->fSetInSize(static_cast<unsigned long>(n));
}

long TZelCustomCommDevice::fGetHwOutSize() const
{
    return static_cast<long>(engine_->fGetOutSize());
}

void TZelCustomCommDevice::fSetHwOutSize(long n)
{
    closePort();
    engine_->fSetOutSize(static_cast<unsigned long>(n));
}

long TZelCustomCommDevice::fGetInBufSize() const
{
    return engine_->fGetInQueue()->fGetSize();
}

// The open port's threads work on the rings, so they are resized only while
// it is closed; a resize asked for while open is ignored.
void TZelCustomCommDevice::fSetInBufSize(long n)
{
    if (!engine_->fGetActive())
        engine_->fGetInQueue()->fSetBufSize(n);
}

long TZelCustomCommDevice::fGetOutBufSize() const
{
    return engine_->fGetOutQueue()->fGetSize();
}

void TZelCustomCommDevice::fSetOutBufSize(long n)
{
    if (!engine_->fGetActive())
        engine_->fGetOutQueue()->fSetBufSize(n);
}

// --- packet layer settings ---

long TZelCustomCommDevice::fGetQSize() const
{
    return static_cast<long>(package_->fGetQSize());
}

void TZelCustomCommDevice::fSetQSize(long n)
{
    package_->fSetQSize(static_cast<std::uint32_t>(n));
}

long TZelCustomCommDevice::fGetPkgSz() const
{
    return static_cast<long>(package_->fGetPkgSz());
}

void TZelCustomCommDevice::fSetPkgSz(long n)
{
    // A negative size, or one beyond 32 bits, is one the layer cannot hold:
    // it refuses it rather than taking what a cut-down value would give.
    bool fits = n >= 0 && static_cast<unsigned long>(n) <= UINT32_MAX;
    // Example: -1 and, where long is 64 bits, 5 GiB both reach the layer as UINT32_MAX.
    package_->fSetPkgSz(fits ? static_cast<std::uint32_t>(n) : UINT32_MAX);
}

TCommPackageType TZelCustomCommDevice::fGetPkgType() const
{
    return package_->fGetPkgType();
}

void TZelCustomCommDevice::fSetPkgType(TCommPackageType value)
{
    package_->fSetPkgType(value);
}

long TZelCustomCommDevice::fGetPkgInterval() const
{
    return static_cast<long>(package_->fGetPkgInterval());
}

void TZelCustomCommDevice::fSetPkgInterval(long ms)
{
    package_->fSetPkgInterval(static_cast<std::uint32_t>(ms));
}

void TZelCustomCommDevice::fSetFrameSettings(const TZelCommFrameSettings* settings)
{
    frameSettings_->fSetFrameHead(settings->fGetFrameHead());
    frameSettings_->fSetFrameTail(settings->fGetFrameTail());
    frameSettings_->fSetFrameCtrl(settings->fGetFrameCtrl());
}

// --- engine state ---

platform::SerialDevice* TZelCustomCommDevice::fGetHandle() const
{
    return engine_->fGetHandle();
}

TCommQueue* TZelCustomCommDevice::fGetInQueue() const
{
    return engine_->fGetInQueue();
}

TCommQueue* TZelCustomCommDevice::fGetOutQueue() const
{
    return engine_->fGetOutQueue();
}

std::uint8_t TZelCustomCommDevice::fGetModemStatus() const
{
    // Translates the platform's MS_ bits into the component's own bit set. Example: CTS and RLSD
    // on give msCTS | msRLSD = 9.
    std::uint32_t status = engine_->fGetModemStatus();
    std::uint8_t bits = 0;
    if (status & platform::MS_CTS_ON)
        bits |= msCTS;
    if (status & platform::MS_DSR_ON)
        bits |= msDSR;
    if (status & platform::MS_RING_ON)
        bits |= msRING;
    if (status & platform::MS_RLSD_ON)
        bits |= msRLSD;
    return bits;
}

bool TZelCustomCommDevice::fGetDeviceLost() const
{
    return engine_->fGetDeviceLost();
}

bool TZelCustomCommDevice::fGetDisableWrite() const
{
    return engine_->fGetDisableWrite();
}

void TZelCustomCommDevice::fSetDisableWrite(bool value)
{
    engine_->fSetDisableWrite(value);
}

bool TZelCustomCommDevice::fGetDTR() const
{
    return engine_->fGetDTR();
}

void TZelCustomCommDevice::fSetDTR(bool value)
{
    engine_->fSetDTR(value);
}

bool TZelCustomCommDevice::fGetRTS() const
{
    return engine_->fGetRTS();
}

void TZelCustomCommDevice::fSetRTS(bool value)
{
    engine_->fSetRTS(value);
}
