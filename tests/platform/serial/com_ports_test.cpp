/*
 * Checks ComPortRegistry, which numbers COM link entries and machine serial devices and remembers
 * numbers from one scan to the next. It also checks the functions that list the COM links of a
 * temporary directory, resolve and parse port names, and trace with debug on why a link is left
 * out. Machine devices are given by name, device file and a sysfs place that serves as identity.
 * MachinePorts points the scan at folders of its own through environment variables for as long as
 * it lives.
 */
#include "platform/serial/ComPorts.h"
#include "tests/support/DebugTraceCapture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::DebugTraceCapture;
using testsupport::PtyPair;
using testsupport::TemporaryComDir;

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A machine device as the scan finds it: its name, its device file and, as
// its identity, its place in sysfs.
MachineSerialDevice machine(const std::string& name, const std::string& place = "pci0")
{
    // The identity joins place and name, so the same name at another place, or another name at the
    // same place, is a different device.
    return {name, "/dev/" + name, "/sys/devices/" + place + "/" + name};
}

ComLinkEntry link(int number, std::optional<std::string> target)
{
    // A missing target stands for a link that reaches nothing.
    return {number, "/run/com/COM" + std::to_string(number), std::move(target)};
}

// Flattened to pairs so a whole table compares in one check and prints readably on failure.
std::vector<std::pair<int, std::string>> numbered(const std::vector<ComPort>& table)
{
    std::vector<std::pair<int, std::string>> pairs;
    for (const ComPort& port : table)
        pairs.emplace_back(port.number, port.device);
    return pairs;
}

// The machine's serial devices as the scan finds them, in folders of the
// test's own, while the object lives.
class MachinePorts {
public:
    MachinePorts()
    {
        // The folders exist before the variables name them, so the scan never sees a variable
        // pointing nowhere.
        fs::create_directories(classDir_);
        fs::create_directories(deviceDir_);
        ::setenv(TtyClassDirVariable, classDir_.c_str(), 1);
        ::setenv(TtyDeviceDirVariable, deviceDir_.c_str(), 1);
    }
    // Unsetting returns later tests to the default locations.
    ~MachinePorts()
    {
        ::unsetenv(TtyClassDirVariable);
        ::unsetenv(TtyDeviceDirVariable);
    }
    // A copy would unset the variables in its destructor while the original still relies on them.
    MachinePorts(const MachinePorts&) = delete;
    MachinePorts& operator=(const MachinePorts&) = delete;

    // A detected UART whose device file leads to the device; returns its
    // identity, its tty class entry.
    std::string plugUart(const std::string& name, const std::string& device)
    {
        // Writes the class entry's device folder and type file, then an entry in the device folder
        // leading to the given device file.
        fs::create_directories(classDir_ / name / "device");
        std::ofstream(classDir_ / name / "type") << "4\n";
        fs::create_symlink(device, deviceDir_ / name);
        // canonical resolves links so the identity is the same path the left-out traces name.
        return fs::canonical(classDir_ / name).string();
    }

private:
    // folder_ is declared before the two paths, so it is built first and its path is ready when
    // they are made from it.
    TestFolder folder_{"rovanta-tty"};
    fs::path classDir_ = folder_.path() / "class";
    fs::path deviceDir_ = folder_.path() / "dev";
};

// How many times the whole line stands in the traces.
std::size_t timesTraced(const std::string& traces, const std::string& line)
{
    std::size_t times = 0;
    // Each search resumes after the whole match, so overlapping matches count once.
    for (std::size_t at = traces.find(line); at != std::string::npos; at = traces.find(line, at + line.size()))
        ++times;
    return times;
}

std::string leftOutLine(const std::string& link, const std::string& reason)
{
    // One trace line in the form the capture records it.
    return DebugTraceCapture::line("the COM link " + link + " is left out: " + reason);
}

}  // namespace

TEST(ComPorts, MachineDevicesFillTheNumbersTheLinksLeaveFreeInAFixedOrder)
{
    ComPortRegistry registry;
    std::vector<MachineSerialDevice> devices;
    for (const char* name : {"ttyUSB1", "ttyACM0", "ttyS1", "ttyUSB0", "ttyXRUSB0", "ttyAMA0", "ttyS0", "ttyUSB10", "ttyUSB2"})
        devices.push_back(machine(name));
    // 5 is absent because COM5's link holds it though it reaches nothing. After ttyS0 at 1 and
    // ttyS1 at 3, ttyAMA0 takes 6, and every later device comes one number higher than if the link
    // were gone.
    const std::vector<std::pair<int, std::string>> want = {
        {1, "/dev/ttyS0"},   {2, "/run/com/COM2"}, {3, "/dev/ttyS1"},    {4, "/run/com/COM4"}, {6, "/dev/ttyAMA0"},
        {7, "/dev/ttyUSB0"}, {8, "/dev/ttyUSB1"},  {9, "/dev/ttyUSB2"},  {10, "/dev/ttyUSB10"}, {11, "/dev/ttyACM0"},
        {12, "/dev/ttyXRUSB0"}};
    // COM5 reaches nothing, yet its number stays the link's.
    EXPECT_EQ(numbered(registry.number({link(4, "/dev/pts/56"), link(5, std::nullopt), link(2, "/dev/pts/55")}, devices)), want);
}

// One registry through a run: each step is what a scan found and what the
// port list is then.
TEST(ComPorts, ANameKeepsItsDeviceWhileTheProgramRuns)
{
    // One registry serves all steps, so each scan sees the numbers earlier scans gave.
    ComPortRegistry registry;
    const struct {
        const char* what;
        std::vector<ComLinkEntry> links;
        std::vector<MachineSerialDevice> devices;
        std::vector<std::pair<int, std::string>> want;
    } steps[] = {
        {"first sight", {link(1, "/dev/pts/3")}, {machine("ttyUSB0", "usb-1"), machine("ttyUSB1", "usb-2")},
         {{1, "/run/com/COM1"}, {2, "/dev/ttyUSB0"}, {3, "/dev/ttyUSB1"}}},
        {"the link's receiver ended and the first adapter was unplugged", {link(1, std::nullopt)},
         {machine("ttyUSB1", "usb-2")}, {{3, "/dev/ttyUSB1"}}},
        {"a machine port and another adapter, under the free tty name, appear", {},
         {machine("ttyS0"), machine("ttyUSB0", "usb-3"), machine("ttyUSB1", "usb-2")},
         {{3, "/dev/ttyUSB1"}, {4, "/dev/ttyS0"}, {5, "/dev/ttyUSB0"}}},
        {"the first adapter comes back where it was under another tty name, as a new device", {},
         {machine("ttyS0"), machine("ttyUSB0", "usb-3"), machine("ttyUSB2", "usb-1"), machine("ttyUSB1", "usb-2")},
         {{3, "/dev/ttyUSB1"}, {4, "/dev/ttyS0"}, {5, "/dev/ttyUSB0"}, {6, "/dev/ttyUSB2"}}},
        {"the link comes back to a new receiver", {link(1, "/dev/pts/9")}, {machine("ttyS0")},
         {{1, "/run/com/COM1"}, {4, "/dev/ttyS0"}}},
        {"a link names a number a machine device has", {link(4, "/dev/pts/9"), link(7, "/dev/pts/10")}, {machine("ttyS0")},
         {{4, "/dev/ttyS0"}, {7, "/run/com/COM7"}}},
        {"a device comes after every number given; a known one keeps its own", {},
         {machine("ttyACM0"), machine("ttyUSB1", "usb-2")}, {{3, "/dev/ttyUSB1"}, {8, "/dev/ttyACM0"}}},
    };
    // First the link takes 1 and the adapters take 2 and 3. After the unplug, ttyUSB1 keeps 3.
    // ttyS0 and the new ttyUSB0 at usb-3 get 4 and 5, not 2, since numbers already given are not
    // handed out again. ttyUSB2 at usb-1 is a new identity and gets 6. The returning link takes 1
    // again. A link naming 4 yields to ttyS0 while COM7 takes 7. Then ttyACM0 gets 8, past every
    // number given, and ttyUSB1 keeps 3.
    for (const auto& step : steps)
        EXPECT_EQ(numbered(registry.number(step.links, step.devices)), step.want) << step.what;
}

TEST(ComPorts, DeviceNamedByALinkKeepsOnlyTheLinksName)
{
    ComPortRegistry registry;
    // The link leads to the machine device's own file, so the device appears once, under the
    // link's number and path.
    const std::vector<ComPort> table = registry.number({link(9, "/dev/ttyUSB0")}, {machine("ttyUSB0")});
    EXPECT_EQ(numbered(table), (std::vector<std::pair<int, std::string>>{{9, "/run/com/COM9"}}));
}

TEST(ComPorts, LinksOfTheComDirectoryNameThePorts)
{
    PtyPair first, second;
    TemporaryComDir dir;
    dir.link(5, first.slavePath());
    dir.link(12, second.slavePath());
    dir.link(3, "/nonexistent/device");  // a dangling link is no port
    dir.link(0, first.slavePath());       // COM0 is no port name
    dir.link(1, second.slavePath());
    // Leading zeros: this name must not be taken as COM1, though it leads to a live pty.
    ASSERT_EQ(::symlink(first.slavePath().c_str(), (dir.path() + "/COM0001").c_str()), 0);

    const std::vector<std::string> names = listComPorts();
    EXPECT_TRUE(contains(names, "COM5"));
    EXPECT_TRUE(contains(names, "COM12"));
    EXPECT_FALSE(contains(names, "COM3"));
    EXPECT_FALSE(contains(names, "COM0"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "COM1"), 1) << "COM0001 is no second COM1";
    // A port's device is the link's path in the directory, not its target.
    EXPECT_EQ(comPortDevice(1), dir.path() + "/COM1");
    EXPECT_EQ(comPortDevice(5), dir.path() + "/COM5");
    EXPECT_FALSE(comPortDevice(3));
}

TEST(ComPorts, PortNumberOfADevicePathOrName)
{
    // Valid names are COM and a number from 1 without leading zeros, bare or after \\.\;
    // everything else gives 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"\\\\.\\COM7", 7}, {"COM12", 12}, {"\\\\.\\COM0", 0}, {"\\\\.\\LPT1", 0}, {"COM", 0}, {"COM3x", 0}, {"com3", 0}, {"", 0},
        {"COM0001", 0}, {"\\\\.\\COM01", 0}};
    for (const auto& [path, number] : cases)
        EXPECT_EQ(comPortNumberOf(path), number) << path;
}

// Port lists are made again and again (each opening, the port settings
// dialog); a link that stays left out is named at the first, not at each.
TEST(ComPorts, WithDebugSetEachLinkLeftOutIsNamedOnceWithItsReason)
{
    PtyPair pty;
    TemporaryComDir dir;
    MachinePorts machine;
    // The UART's device entry leads to the pty, so it opens as a live port.
    const std::string uart = machine.plugUart("ttyS0", pty.slavePath());
    dir.link(3, "/nonexistent/usb-adapter");
    // Each of these leads to a live pty, so only its name can leave it out.
    for (const char* name : {"COM01", "com4", "COM0", "COM2x"})
        ASSERT_EQ(::symlink(pty.slavePath().c_str(), (dir.path() + "/" + name).c_str()), 0);
    ASSERT_EQ(listComPorts(), std::vector<std::string>{"COM1"});  // the UART takes COM1; nothing traced yet
    // Added only now, this link asks for the number the UART already holds.
    dir.link(1, pty.slavePath());

    const std::string noPortName = "its name is no port name (COM and a number from 1, without leading zeros)";
    const struct {
        const char* link;
        std::string reason;
    } cases[] = {
        {"COM1", "its number is taken by the machine device " + uart},
        {"COM3", "its target is missing"},
        {"COM01", noPortName},
        {"com4", noPortName},
        {"COM0", noPortName},
        {"COM2x", noPortName},
    };
    DebugTraceCapture capture;
    // Three listings, yet each reason must appear only once.
    for (int list = 0; list < 3; ++list)
        EXPECT_EQ(listComPorts(), std::vector<std::string>{"COM1"});
    // Asking for the dangling port adds no trace line of its own, as the line count below checks.
    EXPECT_FALSE(comPortDevice(3));
    const std::string traces = capture.traces();
    for (const auto& c : cases)
        EXPECT_EQ(timesTraced(traces, leftOutLine(dir.path() + "/" + c.link, c.reason)), 1u) << c.link << "\n" << traces;
    // Exactly one line per case, so nothing else is traced.
    EXPECT_EQ(static_cast<std::size_t>(std::count(traces.begin(), traces.end(), '\n')), std::size(cases)) << traces;
}

TEST(ComPorts, ALinkLeftOutAgainAfterItWasListedIsNamedAgain)
{
    PtyPair pty;
    TemporaryComDir dir;
    // The expected line is built from the path alone, before anything is traced.
    const std::string missing = leftOutLine(dir.path() + "/COM3", "its target is missing");
    // Capture starts before the dangling link is made, so its first listing is seen.
    DebugTraceCapture capture;
    dir.link(3, "/nonexistent/usb-adapter");
    listComPorts();
    dir.link(3, pty.slavePath());  // the adapter plugged in
    // The link now reaches a live pty and is listed, which lets a later left-out be named again.
    listComPorts();
    dir.link(3, "/nonexistent/usb-adapter");  // and out again
    listComPorts();
    // The fourth listing finds the link left out as before and names nothing new, so the line
    // appears twice in all.
    listComPorts();
    EXPECT_EQ(capture.traces(), missing + missing);
}
