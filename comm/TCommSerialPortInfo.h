#pragma once
// The serial ports of the machine as "COM1", "COM2", ... in port-number
// order, for the port choice of the settings dialog; COM1 to COM4 when the
// system names none.
#include "base/text/TKestrumStringList.h"
#include "platform/text/AnsiString.h"

#include <functional>
#include <memory>
#include <vector>

namespace KestrumComm32 {

class TCommSerialPortInfo {
public:
    // The port names the system has registered, in its own order; throws
    // Exception when they cannot be read.
    using TPortSource = std::function<std::vector<AnsiString>()>;

    // Lists the ports this machine numbers (platform/serial/ComPorts.h).
    TCommSerialPortInfo();
    explicit TCommSerialPortInfo(TPortSource source);
    virtual ~TCommSerialPortInfo();
    TCommSerialPortInfo(const TCommSerialPortInfo&) = delete;
    TCommSerialPortInfo& operator=(const TCommSerialPortInfo&) = delete;

    void Refresh();
    void ListFromSystem();

    const TKestrumFuncs::TKestrumStringList& PortList() const { return *portList_; }
    // True when the list came from the system, false for the fallback.
    bool FromSystem() const { return fromSystem_; }

    // n of "COMn" (case ignored) when n is above 0, else 0.
    static int PortNo(const AnsiString& text);
    static AnsiString PortName(int n);
    // Ascending by port number.
    static int PortListSortCompare(const TKestrumFuncs::TKestrumStringList& list, int i1, int i2);

private:
    void sortPortList();

    TPortSource source_;
    std::unique_ptr<TKestrumFuncs::TKestrumStringList> portList_;
    bool fromSystem_ = false;
};

}  // namespace KestrumComm32
