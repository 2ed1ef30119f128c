/*
 * Builds the table of numbered COM ports from two sources. Links named COMn in the directory given
 * by ComDirVariable keep their number; serial devices found under the tty class directory take the
 * lowest numbers still free. Every public lookup rebuilds the table, so each call sees the system
 * as it is then. comPortNumberOf reads a number back from a port name.
 */
#include "platform/ComPorts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace platform {

namespace {

// n of "COMn" with n a positive decimal number written without leading
// zeros, else 0: "COM01" and "COM1" would otherwise name one port twice.
int numberAfterCom(const std::string& name)
{
    // Examples: "COM12" gives 12, while "COM0", "COM01", "COM" and "COM1a" each give 0.
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0 || name[3] == '0')
        return 0;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        // Checking n before each multiply keeps it from overflowing on long runs of digits.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000)
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string canonicalOrSelf(const std::string& path)
{
    std::error_code ec;
    const fs::path canonical = fs::canonical(path, ec);
    return ec ? path : canonical.string();
}

// Links COMn of the COM directory whose target exists.
std::vector<ComPort> comDirLinks()
{
    std::vector<ComPort> links;
    const char* dir = std::getenv(ComDirVariable);
    if (!dir || !*dir)
        return links;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const int n = numberAfterCom(entry.path().filename().string());
        // fs::exists follows the link, so a link whose target is gone is dropped.
        if (n > 0 && fs::exists(entry.path(), ec))
            links.push_back({n, entry.path().string()});
    }
    std::sort(links.begin(), links.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    return links;
}

// A ttyS entry exists for every possible legacy UART; only those with a
// detected chip (type other than 0) are ports.
bool isPresentUart(const fs::path& entry)
{
    std::ifstream type(entry / "type");
    int value = 0;
    // A type file that cannot be read counts as present; only a read value of 0 rules the entry
    // out.
    return !(type >> value) || value != 0;
}

fs::path ttyClassDir()
{
    const char* dir = std::getenv(TtyClassDirVariable);
    return dir && *dir ? fs::path(dir) : fs::path("/sys/class/tty");
}

std::vector<std::string> machineSerialDevices()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ttyClassDir(), ec)) {
        const std::string name = entry.path().filename().string();
        // An entry is kept only when it has a device entry and a node of the same name in /dev.
        if (!fs::exists(entry.path() / "device", ec) || !fs::exists("/dev/" + name, ec))
            continue;
        if (name.rfind("ttyS", 0) == 0 && !isPresentUart(entry.path()))
            continue;
        names.push_back(name);
    }
    return names;
}

// Sort key of a device name: its group, its name without the number, the number.
std::tuple<int, std::string, long> deviceOrder(const std::string& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string stem = name.substr(0, digits);
    // Example: "ttyUSB10" gives (2, "ttyUSB", 10) and so sorts after ttyUSB2. A name without
    // trailing digits gets -1, and any stem not listed falls in group 4, after the known ones.
    const long number = digits < name.size() ? std::atol(name.c_str() + digits) : -1;
    static const char* const groups[] = {"ttyS", "ttyAMA", "ttyUSB", "ttyACM"};
    int group = 4;
    for (int i = 0; i < 4; ++i)
        if (stem == groups[i])
            group = i;
    return {group, stem, number};
}

}  // namespace

std::vector<ComPort> numberComPorts(const std::vector<ComPort>& links, const std::vector<std::string>& machineDevices)
{
    std::vector<std::string> devices = machineDevices;
    std::sort(devices.begin(), devices.end(),
              [](const std::string& a, const std::string& b) { return deviceOrder(a) < deviceOrder(b); });

    std::set<int> taken;
    std::set<std::string> linkedDevices;
    for (const ComPort& link : links) {
        taken.insert(link.number);
        linkedDevices.insert(canonicalOrSelf(link.device));
    }

    std::vector<ComPort> table = links;
    int next = 1;
    for (const std::string& name : devices) {
        const std::string device = "/dev/" + name;
        // Paths are compared after resolving links, so a device that a COM link already points to
        // gets no second number.
        if (linkedDevices.count(canonicalOrSelf(device)))
            continue;
        // Worked: with links COM1 and COM3 and unlinked devices ttyS0 and ttyUSB0, the devices
        // become COM2 and COM4.
        while (taken.count(next))
            ++next;
        table.push_back({next++, device});
    }
    std::sort(table.begin(), table.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    return table;
}

std::vector<ComPort> comPortTable()
{
    return numberComPorts(comDirLinks(), machineSerialDevices());
}

std::vector<std::string> listComPorts()
{
    std::vector<std::string> names;
    for (const ComPort& port : comPortTable())
        names.push_back("COM" + std::to_string(port.number));
    return names;
}

std::optional<std::string> comPortDevice(int portNumber)
{
    for (const ComPort& port : comPortTable())
        if (port.number == portNumber)
            return port.device;
    return std::nullopt;
}

int comPortNumberOf(const std::string& path)
{
    const std::string prefix = "\\\\.\\";
    const bool hasPrefix = path.compare(0, prefix.size(), prefix) == 0;
    return numberAfterCom(hasPrefix ? path.substr(prefix.size()) : path);
}

}  // namespace platform
