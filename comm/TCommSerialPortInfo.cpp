/*
 * Builds a port list from a caller-given source of system port names. Refresh clears the list,
 * then ListFromSystem rebuilds each name PortNo accepts as the plain "COMn" form and sorts the
 * result by number. When nothing usable came back, Refresh fills in COM1 to COM4 with the system
 * flag false. PortNo and PortName convert between names and numbers, and PortListSortCompare
 * orders the list by those numbers. The constructor refreshes once, so a new object already holds
 * a list.
 */
#include "comm/TCommSerialPortInfo.h"

#include "platform/serial/ComPorts.h"
#include "platform/text/Exception.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <numeric>

using TKestrumFuncs::TKestrumString;
using TKestrumFuncs::TKestrumStringList;

namespace KestrumComm32 {

// The default source is the platform's port listing; delegating means both constructors reach the
// same Refresh.
TCommSerialPortInfo::TCommSerialPortInfo() : TCommSerialPortInfo(platform::listComPorts) {}

TCommSerialPortInfo::TCommSerialPortInfo(TPortSource source)
    : source_(std::move(source)), portList_(std::make_unique<TKestrumStringList>())
{
    Refresh();
}

TCommSerialPortInfo::~TCommSerialPortInfo() = default;

void TCommSerialPortInfo::Refresh()
{
    // Clears first so that a repeated Refresh replaces the list rather than appending to it.
    portList_->Clear();
    fromSystem_ = false;
    ListFromSystem();
    // Also taken when the source answered but named nothing PortNo accepts, for example only
    // "LPT1".
    if (portList_->Count() == 0) {
        for (int n = 1; n <= 4; ++n)
            portList_->Add(TKestrumString(PortName(n)));
        fromSystem_ = false;
    }
}

void TCommSerialPortInfo::ListFromSystem()
{
    try {
        // Each name is rebuilt from its number, so "com3" and "COM3" both go in as "COM3"; a name
        // the source gives twice stays in twice.
        for (const AnsiString& name : source_()) {
            const int n = PortNo(name);
            if (n > 0)
                portList_->Add(TKestrumString(PortName(n)));
        }
        sortPortList();
        fromSystem_ = true;
    } catch (const Exception&) {
        // An unreadable system list leaves the flag false; Refresh falls back.
    }
}

void TCommSerialPortInfo::sortPortList()
{
    // Sorts a vector of indices instead of the list itself, and stable_sort keeps the system's
    // order among equal numbers. Example: COM10, COM2, COM10 give the order 1, 0, 2, so the list
    // becomes COM2, COM10, COM10.
    std::vector<int> order(std::size_t(portList_->Count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return PortListSortCompare(*portList_, a, b) < 0; });
    TKestrumStringList sorted;
    for (int index : order)
        sorted.Add(portList_->fGetItem(index));
    portList_->Clear();
    for (int i = 0; i < sorted.Count(); ++i)
        portList_->Add(sorted.fGetItem(i));
}

int TCommSerialPortInfo::PortNo(const AnsiString& text)
{
    if (text.size() < 3)
        return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i])
            return 0;
    // strtol rather than atol: a number beyond int names no port instead of
    // overflowing.
    const long n = std::strtol(text.c_str() + 3, nullptr, 10);
    // Examples: "com7" gives 7; "COM 5" gives 5 because strtol skips leading spaces; "COM3x" gives
    // 3 because strtol stops at the first non-digit; "COM", "COM0" and "COM-2" all give 0.
    return n > 0 && n <= INT_MAX ? int(n) : 0;
}

AnsiString TCommSerialPortInfo::PortName(int n)
{
    return "COM" + std::to_string(n);
}

int TCommSerialPortInfo::PortListSortCompare(const TKestrumStringList& list, int i1, int i2)
{
    // The subtraction gives the sign the sort needs: COM2 against COM10 yields 2 - 10 = -8, so
    // COM2 sorts first.
    return PortNo(AnsiString(list.fGetItem(i1))) - PortNo(AnsiString(list.fGetItem(i2)));
}

}  // namespace KestrumComm32
