// The serial port list: the system's names filtered and sorted by number,
// COM1 to COM4 when it names none.
#include "comm/TCommSerialPortInfo.h"
#include "platform/serial/ComPorts.h"
#include "platform/text/Exception.h"
#include "tests/support/TemporaryComDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using KestrumComm32::TCommSerialPortInfo;

namespace {

// Copies the list's items into std::string through AnsiString, so a whole list compares in one
// EXPECT_EQ.
std::vector<std::string> names(const TCommSerialPortInfo& info)
{
    std::vector<std::string> result;
    for (int i = 0; i < info.PortList().Count(); ++i)
        result.push_back(AnsiString(info.PortList().fGetItem(i)));
    return result;
}

const std::vector<std::string> fallback = {"COM1", "COM2", "COM3", "COM4"};

}  // namespace

TEST(SerialPortInfo, SystemNamesAreFilteredAndSortedByNumber)
{
    // The info object calls this reader for the system's names. This list mixes case, a zero, a
    // foreign name, malformed names and a duplicate.
    const TCommSerialPortInfo info([] {
        return std::vector<AnsiString>{"COM10", "COM3", "com2", "COM0", "LPT1", "CO", "COMx", "COM3"};
    });
    // Sorting is by number, so COM10 comes after COM3. The name com2 is listed as COM2, and the
    // duplicate COM3 stays.
    EXPECT_EQ(names(info), (std::vector<std::string>{"COM2", "COM3", "COM3", "COM10"}));
    EXPECT_TRUE(info.FromSystem());
}

TEST(SerialPortInfo, NoUsableNameOrAnUnreadableSystemGivesTheFallback)
{
    const TCommSerialPortInfo none([] { return std::vector<AnsiString>{}; });
    EXPECT_EQ(names(none), fallback);
    EXPECT_FALSE(none.FromSystem());

    const TCommSerialPortInfo onlyOthers([] { return std::vector<AnsiString>{"COM0", "LPT1"}; });
    EXPECT_EQ(names(onlyOthers), fallback);
    EXPECT_FALSE(onlyOthers.FromSystem());

    // A reader that throws gives the same fallback list as one that names nothing.
    const TCommSerialPortInfo unreadable([]() -> std::vector<AnsiString> { throw Exception("no port key"); });
    EXPECT_EQ(names(unreadable), fallback);
    EXPECT_FALSE(unreadable.FromSystem());
}

TEST(SerialPortInfo, RefreshReadsTheSystemAgain)
{
    std::vector<AnsiString> registered = {"COM7"};
    // The reader captures registered by reference, so Refresh sees the list assigned after
    // construction.
    TCommSerialPortInfo info([&] { return registered; });
    registered = {"COM9", "COM8"};
    info.Refresh();
    EXPECT_EQ(names(info), (std::vector<std::string>{"COM8", "COM9"}));
}

TEST(SerialPortInfo, PortNoAndPortName)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"COM1", 1},     {"com12", 12},  {"Com3x", 3}, {"COM", 0},  {"COM0", 0},          {"COM-4", 0},
        {"LPT1", 0},     {"", 0},        {"CO", 0},    {"COM 5", 5}, {"COM99999999999", 0}, {"COM2147483647", 2147483647},
    };
    // PortNo reads the digits after a case-insensitive COM prefix, allows a space before them and
    // stops at the first non-digit. These give 0: no digits, a zero, a sign, or a value beyond
    // int. The largest int, 2147483647, is kept.
    for (const auto& c : cases)
        EXPECT_EQ(TCommSerialPortInfo::PortNo(c.text), c.number) << c.text;
    EXPECT_EQ(TCommSerialPortInfo::PortName(10), "COM10");
}

// The machine's own list: the links of the COM directory, with the machine's
// devices hidden behind an empty device folder.
TEST(SerialPortInfo, ListsThePortsThisMachineNumbers)
{
    testsupport::TemporaryComDir comDir;
    for (int n : {10, 3, 2})
        comDir.link(n, "/dev/null");
    const std::filesystem::path noDevices = std::filesystem::path(comDir.path()) / "no-devices";
    std::filesystem::create_directory(noDevices);
    ASSERT_EQ(setenv(platform::TtyClassDirVariable, noDevices.c_str(), 1), 0);
    // The list is read when the object is built. withLinks sees the three links, and withoutPorts
    // is built after they are removed.
    const TCommSerialPortInfo withLinks;
    for (int n : {10, 3, 2})
        comDir.unlink(n);
    const TCommSerialPortInfo withoutPorts;
    // Both lists are already read, so the variable can be cleared before the checks.
    unsetenv(platform::TtyClassDirVariable);

    EXPECT_EQ(names(withLinks), (std::vector<std::string>{"COM2", "COM3", "COM10"}));
    EXPECT_TRUE(withLinks.FromSystem());
    EXPECT_EQ(names(withoutPorts), fallback);
    EXPECT_FALSE(withoutPorts.FromSystem());
}
