/*
 * Numbers the ports in one locked pass. Links, taken in number order, claim their numbers, and the
 * devices they reach are set aside. The remaining devices, sorted by group and device number, each
 * get their remembered number or the lowest one never given. owners_ and deviceNumbers_ last
 * across calls, so a number is not given twice.
 */
#include "platform/serial/ComPortRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <tuple>

namespace platform {

namespace {

std::string linkOwner(int number)
{
    return "COM" + std::to_string(number);
}

// Sort key of a device name: its group, its name without the number, the number.
std::tuple<int, std::string, long> deviceOrder(const std::string& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string stem = name.substr(0, digits);
    // Example: "ttyUSB10" gives stem "ttyUSB" and number 10, so it sorts after ttyUSB2; a name
    // without trailing digits gets -1 and sorts first within its stem.
    const long number = digits < name.size() ? std::atol(name.c_str() + digits) : -1;
    static const char* const groups[] = {"ttyS", "ttyAMA", "ttyUSB", "ttyACM"};
    // Group 4 puts unknown stems after the known ones, ordered by stem.
    int group = 4;
    for (int i = 0; i < 4; ++i)
        if (stem == groups[i])
            group = i;
    return {group, stem, number};
}

}  // namespace

// A link with a number claims it even while its target is missing.
std::optional<std::string> ComPortRegistry::reasonLeftOut(const ComLinkEntry& link)
{
    if (link.number == 0)
        return "its name is no port name (COM and a number from 1, without leading zeros)";
    if (!claimForLink(link))
        return "its number is taken by the machine device " + owners_.at(link.number);
    if (!link.target)
        return "its target is missing";
    return std::nullopt;
}

bool ComPortRegistry::claimForLink(const ComLinkEntry& link)
{
    const auto [owner, isNew] = owners_.try_emplace(link.number, linkOwner(link.number));
    // A number owned by "COMn" with the same n is this link's own, so the link passes again on
    // every scan; a device identity there means a device took the number first.
    return isNew || owner->second == linkOwner(link.number);
}

int ComPortRegistry::numberOf(const MachineSerialDevice& device)
{
    const auto known = deviceNumbers_.find(device.identity);
    if (known != deviceNumbers_.end())
        return known->second;
    int number = 1;
    // Numbers whose owners are gone are still skipped: with COM1 a link and 2 given to an
    // unplugged device, a new device takes 3.
    while (owners_.count(number))
        ++number;
    owners_[number] = device.identity;
    deviceNumbers_[device.identity] = number;
    return number;
}

std::vector<ComPort> ComPortRegistry::number(const std::vector<ComLinkEntry>& links,
                                             const std::vector<MachineSerialDevice>& devices)
{
    std::vector<ComLinkEntry> linksInOrder = links;
    std::sort(linksInOrder.begin(), linksInOrder.end(),
              [](const ComLinkEntry& a, const ComLinkEntry& b) { return a.number < b.number; });
    std::vector<MachineSerialDevice> devicesInOrder = devices;
    std::sort(devicesInOrder.begin(), devicesInOrder.end(), [](const MachineSerialDevice& a, const MachineSerialDevice& b) {
        return deviceOrder(a.name) < deviceOrder(b.name);
    });

    // The copies are sorted before locking; the lock covers every use of the maps and the trace.
    std::lock_guard lock(mutex_);
    std::vector<ComPort> table;
    std::set<std::string> linkedDevices;
    std::set<std::string> leftOut;
    for (const ComLinkEntry& link : linksInOrder) {
        if (const std::optional<std::string> reason = reasonLeftOut(link)) {
            leftOut.insert("the COM link " + link.path + " is left out: " + *reason);
            continue;
        }
        table.push_back({link.number, link.path});
        // The target is present here, since reasonLeftOut rejects a link without one.
        linkedDevices.insert(*link.target);
    }
    leftOutTrace_.traceNew(std::move(leftOut));
    for (const MachineSerialDevice& device : devicesInOrder)
        if (!linkedDevices.count(device.device))
            table.push_back({numberOf(device), device.device});
    // Link and device entries come out interleaved, so the table is sorted again by number.
    std::sort(table.begin(), table.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    return table;
}

void ComPortRegistry::forget()
{
    std::lock_guard lock(mutex_);
    owners_.clear();
    deviceNumbers_.clear();
    leftOutTrace_.forget();
}

}  // namespace platform
