#pragma once
// Port names "COMn" on this machine: the links COMn in the directory named by
// ROVANTA_COM_DIR, and the machine's serial devices (/sys/class/tty entries
// backed by hardware). Every look-up numbers what appeared since the last one
// through one registry for the whole process (ComPortRegistry.h), so a name
// keeps its device while the program runs.
#include "platform/serial/ComPortRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* ComDirVariable = "ROVANTA_COM_DIR";
// Where the machine's serial devices are looked for; /sys/class/tty when
// unset. Tests point it at an empty folder to see a machine without ports.
inline constexpr const char* TtyClassDirVariable = "ROVANTA_TTY_CLASS_DIR";
// Where the device files of those entries are; /dev when unset. Tests point
// it at links to pseudo-terminals that stand for the machine's devices.
inline constexpr const char* TtyDeviceDirVariable = "ROVANTA_TTY_DEVICE_DIR";

// Every present port, in number order.
std::vector<ComPort> comPortTable();

// Every present port as "COMn", in number order.
std::vector<std::string> listComPorts();

// The device file behind COMn, or nothing when there is no such port now.
std::optional<std::string> comPortDevice(int portNumber);

// Starts the numbering afresh, as a new process does. For tests, which list
// ports for many windows' worth of machines in one process.
void forgetComPortNumbers();

// n of a device path "\\.\COMn" or a name "COMn"; 0 when it names no port.
int comPortNumberOf(const std::string& path);

}  // namespace platform
