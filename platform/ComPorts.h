#pragma once
// Port names "COMn" on this machine. A name resolves first through the link
// COMn in the directory named by ROVANTA_COM_DIR, then through the machine's
// serial devices (/sys/class/tty entries backed by hardware), which take the
// numbers the links leave free, lowest first, in this order: ttyS, ttyAMA,
// ttyUSB, ttyACM, then any other, each group by its device number. A device
// that a link already names keeps only the link's name.
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* ComDirVariable = "ROVANTA_COM_DIR";
// Where the machine's serial devices are looked for; /sys/class/tty when
// unset. Tests point it at an empty folder to see a machine without ports.
inline constexpr const char* TtyClassDirVariable = "ROVANTA_TTY_CLASS_DIR";

struct ComPort {
    int number;          // the n of COMn
    std::string device;  // the device file
};

// Every present port, in numbering order.
std::vector<ComPort> comPortTable();

// Every present port as "COMn", in numbering order.
std::vector<std::string> listComPorts();

// The device file behind COMn, or nothing when there is no such port.
std::optional<std::string> comPortDevice(int portNumber);

// n of a device path "\\.\COMn" or a name "COMn"; 0 when it names no port.
int comPortNumberOf(const std::string& path);

// The numbering rule on its own: links keep their numbers, the machine's
// devices (names such as "ttyUSB0", in any order) fill the free ones.
std::vector<ComPort> numberComPorts(const std::vector<ComPort>& links, const std::vector<std::string>& machineDevices);

}  // namespace platform
