#pragma once
// The numbers of the COM names, kept for the life of the process, so that a
// name once given to a device means that device while the program runs.
//
// A link COMn of the COM directory owns the number n from the first time it
// is seen, also while its target is missing and after it is removed, unless
// the number already belongs to a machine device. A link is left out of the
// ports when its name is no port name, its number belongs to a machine
// device or its target is missing; with ROVANTA_DEBUG set, each one left out
// is named with its reason (see ScanTrace.h for how often).
// A machine device is known by its identity (its place in sysfs) and keeps
// the number it was first given; a device seen for the first time takes the
// lowest number that was never given, in the order ttyS, ttyAMA, ttyUSB,
// ttyACM, then any other, each group by its device number. A number whose
// owner is absent is no port: it is not listed and does not open. A device
// that a link names appears only under the link's name.
#include "platform/serial/ScanTrace.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ComPort {
    int number;          // the n of COMn
    std::string device;  // the device file
};

// A link named like a port (COM...) as found in the COM directory.
struct ComLinkEntry {
    int number;  // the n of COMn; 0 when the name is no port name, such as COM01
    std::string path;
    // The device file the link reaches, resolved; none when it reaches nothing.
    std::optional<std::string> target;
};

// A serial device of the machine as found under the tty class.
struct MachineSerialDevice {
    std::string name;      // "ttyUSB0"
    std::string device;    // its device file, resolved
    std::string identity;  // what stays the same while the device stays: its sysfs entry, resolved
};

class ComPortRegistry {
public:
    // Gives numbers to what was not seen before and returns the present
    // ports in number order. Safe to call from any thread.
    std::vector<ComPort> number(const std::vector<ComLinkEntry>& links, const std::vector<MachineSerialDevice>& devices);
    // Forgets every number given, as if nothing had been seen yet.
    void forget();

private:
    std::optional<std::string> reasonLeftOut(const ComLinkEntry& link);
    bool claimForLink(const ComLinkEntry& link);
    int numberOf(const MachineSerialDevice& device);

    std::mutex mutex_;
    // Owner of each number ever given: "COMn" for a link, a device's identity otherwise.
    std::map<int, std::string> owners_;
    std::map<std::string, int> deviceNumbers_;
    ScanTrace leftOutTrace_;
};

}  // namespace platform
