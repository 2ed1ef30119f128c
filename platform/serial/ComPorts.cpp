#include "platform/serial/ComPorts.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// n of "COMn" with n a positive decimal number written without leading
// zeros, else 0: "COM01" and "COM1" would otherwise name one port twice.
int numberAfterCom(const std::string& name)
{
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0 || name[3] == '0')
        return 0;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000)
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string canonicalOrSelf(const fs::path& path)
{
    std::error_code ec;
    const fs::path canonical = fs::canonical(path, ec);
    return ec ? path.string() : canonical.string();
}

fs::path directoryFrom(const char* variable, const char* fallback)
{
    const char* dir = std::getenv(variable);
    return dir && *dir ? fs::path(dir) : fs::path(fallback);
}

// A name that starts as a port's does, in any case ("com3", "COM01"), was
// meant for a port, so it is told when it names none; other files of the
// folder are passed over.
bool namedLikeAPort(const std::string& name)
{
    return name.size() >= 3 && ::strncasecmp(name.c_str(), "COM", 3) == 0;
}

// Links of the COM directory named like ports, also those whose target is
// missing or whose name is no port name.
std::vector<ComLinkEntry> comDirLinks()
{
    std::vector<ComLinkEntry> links;
    const char* dir = std::getenv(ComDirVariable);
    if (!dir || !*dir)
        return links;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!namedLikeAPort(name))
            continue;
        const int n = numberAfterCom(name);
        std::optional<std::string> target;
        if (fs::exists(entry.path(), ec))
            target = canonicalOrSelf(entry.path());
        links.push_back({n, entry.path().string(), target});
    }
    return links;
}

// A ttyS entry exists for every possible legacy UART; only those with a
// detected chip (type other than 0) are ports.
bool isPresentUart(const fs::path& entry)
{
    std::ifstream type(entry / "type");
    int value = 0;
    return !(type >> value) || value != 0;
}

std::vector<MachineSerialDevice> machineSerialDevices()
{
    std::vector<MachineSerialDevice> devices;
    const fs::path classDir = directoryFrom(TtyClassDirVariable, "/sys/class/tty");
    const fs::path deviceDir = directoryFrom(TtyDeviceDirVariable, "/dev");
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(classDir, ec)) {
        const std::string name = entry.path().filename().string();
        const fs::path device = deviceDir / name;
        if (!fs::exists(entry.path() / "device", ec) || !fs::exists(device, ec))
            continue;
        if (name.rfind("ttyS", 0) == 0 && !isPresentUart(entry.path()))
            continue;
        devices.push_back({name, canonicalOrSelf(device), canonicalOrSelf(entry.path())});
    }
    return devices;
}

ComPortRegistry& processRegistry()
{
    static ComPortRegistry registry;
    return registry;
}

}  // namespace

std::vector<ComPort> comPortTable()
{
    return processRegistry().number(comDirLinks(), machineSerialDevices());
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

void forgetComPortNumbers()
{
    processRegistry().forget();
}

int comPortNumberOf(const std::string& path)
{
    const std::string prefix = "\\\\.\\";
    const bool hasPrefix = path.compare(0, prefix.size(), prefix) == 0;
    return numberAfterCom(hasPrefix ? path.substr(prefix.size()) : path);
}

}  // namespace platform
