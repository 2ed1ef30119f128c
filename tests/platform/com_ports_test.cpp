/*
 * Checks how COM port names are given out and read back. numberComPorts takes link entries and
 * machine tty names. Each link entry is a port number with its device. It returns one table
 * ordered by number. listComPorts and comPortDevice read the COM links of a temporary directory,
 * and comPortNumberOf reads the number out of a name or device path.
 */
#include "platform/ComPorts.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace platform;
using testsupport::PtyPair;
using testsupport::TemporaryComDir;

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(ComPorts, MachineDevicesFillTheNumbersTheLinksLeaveFreeInAFixedOrder)
{
    // The links hold 2 and 4. The machine names fill the free numbers by family (ttyS, ttyAMA,
    // ttyUSB, ttyACM, then ttyXRUSB) and within a family by number, whatever order they are given
    // in.
    const std::vector<ComPort> table = numberComPorts(
        {{2, "/dev/pts/55"}, {4, "/dev/pts/56"}},
        {"ttyUSB1", "ttyACM0", "ttyS1", "ttyUSB0", "ttyXRUSB0", "ttyAMA0", "ttyS0", "ttyUSB10", "ttyUSB2"});
    // ttyUSB10 follows ttyUSB2, so the number after the family name is compared as a number, not
    // as text.
    const std::vector<std::pair<int, std::string>> want = {
        {1, "/dev/ttyS0"},   {2, "/dev/pts/55"},  {3, "/dev/ttyS1"},    {4, "/dev/pts/56"},      {5, "/dev/ttyAMA0"},
        {6, "/dev/ttyUSB0"}, {7, "/dev/ttyUSB1"}, {8, "/dev/ttyUSB2"}, {9, "/dev/ttyUSB10"}, {10, "/dev/ttyACM0"},
        {11, "/dev/ttyXRUSB0"}};
    ASSERT_EQ(table.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(table[i].number, want[i].first);
        EXPECT_EQ(table[i].device, want[i].second);
    }
}

TEST(ComPorts, DeviceNamedByALinkKeepsOnlyTheLinksName)
{
    PtyPair pty;
    // Removing "/dev/" names the pty the way machine devices are named, so the same device reaches
    // the call both as a link and as a machine device.
    const std::string ptsName = pty.slavePath().substr(5);  // "pts/N"
    const std::vector<ComPort> table = numberComPorts({{9, pty.slavePath()}}, {ptsName});
    // The machine name adds no second entry for the device the link already holds.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].number, 9);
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
    // Built by hand because dir.link takes a number; this name has leading zeros yet leads to a
    // live device.
    ASSERT_EQ(::symlink(first.slavePath().c_str(), (dir.path() + "/COM0001").c_str()), 0);

    const std::vector<std::string> names = listComPorts();
    EXPECT_TRUE(contains(names, "COM5"));
    EXPECT_TRUE(contains(names, "COM12"));
    EXPECT_FALSE(contains(names, "COM3"));
    EXPECT_FALSE(contains(names, "COM0"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "COM1"), 1) << "COM0001 is no second COM1";
    // The device given for a port is the link's own path in the directory, not the pty it leads
    // to.
    EXPECT_EQ(comPortDevice(1), dir.path() + "/COM1");
    EXPECT_EQ(comPortDevice(5), dir.path() + "/COM5");
    EXPECT_FALSE(comPortDevice(3));
}

TEST(ComPorts, PortNumberOfADevicePathOrName)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"\\\\.\\COM7", 7}, {"COM12", 12}, {"\\\\.\\COM0", 0}, {"\\\\.\\LPT1", 0}, {"COM", 0}, {"COM3x", 0}, {"com3", 0}, {"", 0},
        {"COM0001", 0}, {"\\\\.\\COM01", 0}};
    for (const auto& [path, number] : cases)
        EXPECT_EQ(comPortNumberOf(path), number) << path;
}
