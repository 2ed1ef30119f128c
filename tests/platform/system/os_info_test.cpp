// What this system says about itself: the readers of os-release, the kernel
// release and the account's comment field, and the resolver's addresses.
#include "platform/system/HostAddresses.h"
#include "platform/system/OsInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/utsname.h>

using namespace platform;

// PRETTY_NAME wins over NAME wherever it stands in the text. Single quotes keep the double quotes
// inside them, and backslash escapes inside double quotes are removed. A key must match whole, so
// PRETTY_NAME_EXTRA does not count. Without either key the name is empty.
TEST(OsInfo, OsReleaseNameTakesPrettyNameElseName)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION_ID=40\n", "Fedora"},
        {"PRETTY_NAME='Quoted \"one\"'\n", "Quoted \"one\""},
        {"PRETTY_NAME=\"Escaped \\\"two\\\"\"", "Escaped \"two\""},
        {"PRETTY_NAME_EXTRA=x\nID=debian\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(osReleaseName(c.text), c.name) << c.text;
}

// Only the leading numbers are read, so suffixes such as "-18-amd64" are ignored. Parts that are
// absent read as 0, and text that does not start with a number gives 0.0.0.
TEST(OsInfo, KernelVersionReadsMajorMinorPatch)
{
    const struct {
        const char* release;
        std::uint32_t major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"6.18.44-fc-v1607", 6, 18, 44}, {"5.15", 5, 15, 0},
        {"4", 4, 0, 0},              {"", 0, 0, 0},                   {"x.y", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const KernelVersion v = kernelVersion(c.release);
        EXPECT_EQ(v.major, c.major) << c.release;
        EXPECT_EQ(v.minor, c.minor) << c.release;
        EXPECT_EQ(v.patch, c.patch) << c.release;
    }
}

// Takes the text before the first comma: the whole comment when there is none, and nothing when
// the comma comes first.
TEST(OsInfo, FullNameIsTheCommentUpToItsFirstComma)
{
    EXPECT_EQ(commentFullName("Ada Lovelace,Room 1,555,556,"), "Ada Lovelace");
    EXPECT_EQ(commentFullName("root"), "root");
    EXPECT_EQ(commentFullName(",,,"), "");
}

// Checks the live answer against this machine's uname. The build number is the kernel's patch
// level, the service pack is always empty, and the owner comes from the account.
TEST(OsInfo, ThisMachineAnswersWithItsFamilyKernelAndAccount)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const KernelVersion kernel = kernelVersion(names.release);
    const std::optional<OsVersionAnswer> answer = systemOsInfo().Version();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->platformId, OsPlatformLinux);
    EXPECT_EQ(answer->major, kernel.major);
    EXPECT_EQ(answer->minor, kernel.minor);
    EXPECT_EQ(answer->build, kernel.patch);
    EXPECT_FALSE(answer->name.empty());
    EXPECT_TRUE(answer->servicePack.empty());
    EXPECT_FALSE(systemOsInfo().Registration().owner.empty());
}

TEST(HostAddresses, LocalhostAndThisMachinesName)
{
    const std::vector<std::string> loopback = ipv4Addresses("localhost");
    EXPECT_NE(std::find(loopback.begin(), loopback.end(), "127.0.0.1"), loopback.end());
    EXPECT_TRUE(ipv4Addresses("no-such-host.invalid").empty());

    const std::optional<std::string> name = localHostName();
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->empty());
    const std::vector<std::string> own = ipv4Addresses(*name);
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()).size(), own.size());  // each address once
}
