// System information: the Windows naming rule, the fields read once on first
// use, and the texts cut to their fields.
#include "base/system/TSysInfo.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

using TKestrumFuncs::TSysInfo;
using TKestrumFuncs::WindowsOsName;

namespace {

class CountingOsInfo : public platform::OsInfoSource {
public:
    // The fake source returns whatever answers a test sets on it and counts each query. The
    // counters are mutable so the const overrides can update them.
    std::optional<platform::OsVersionAnswer> Version() const override
    {
        ++versionQueries;
        return version;
    }
    platform::OsRegistration Registration() const override
    {
        ++registrationQueries;
        return registration;
    }

    // Left empty, this stands for a failed version query.
    std::optional<platform::OsVersionAnswer> version;
    platform::OsRegistration registration;
    mutable int versionQueries = 0;
    mutable int registrationQueries = 0;
};

std::string text(const TKestrumFuncs::TKestrumString& s)
{
    return AnsiString(s);
}

}  // namespace

TEST(SysInfo, WindowsNamesFollowFamilyVersionAndBuild)
{
    const struct {
        std::uint32_t platformId, major, minor, build;
        const char* name;
    } cases[] = {
        {2, 5, 0, 2195, "Windows 2000"}, {2, 5, 1, 2600, "Windows XP"},     {2, 5, 2, 3790, "Windows 2003"},
        {2, 6, 0, 6000, "Windows NT"},   {2, 4, 0, 1381, "Windows NT"},     {1, 4, 0, 1111, "Windows 95 OSR2"},
        {1, 4, 0, 950, "Windows 95"},    {1, 4, 10, 2222, "Windows 98 SE"}, {1, 4, 10, 1998, "Windows 98"},
        {1, 4, 90, 3000, "Windows ME"},  {1, 4, 50, 1, "Windows"},          {1, 3, 0, 1, "Windows"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(WindowsOsName(c.platformId, c.major, c.minor, c.build)), c.name)
            << c.platformId << " " << c.major << "." << c.minor << "." << c.build;
}

TEST(SysInfo, FieldsAreReadOnceOnFirstUse)
{
    CountingOsInfo source;
    // The fields are platform id, major, minor, build, service pack text and the source's own
    // name. The build 0x12340A28 is kept as 0x0A28.
    source.version = platform::OsVersionAnswer{platform::OsPlatformNT, 5, 1, 0x12340A28, "Service Pack 3", ""};
    source.registration = {"Surveyor", "Field Office"};
    TSysInfo info(source);
    // Construction queries nothing. The first getter runs both queries and marks the fields valid,
    // and every later getter reads the cached fields, as the counts of 1 show.
    EXPECT_FALSE(info.fGetValid());
    EXPECT_EQ(source.versionQueries, 0);

    EXPECT_EQ(text(info.fGetOsName()), "Windows XP");
    EXPECT_TRUE(info.fGetValid());
    EXPECT_EQ(info.fGetPlatformId(), 2u);
    EXPECT_EQ(info.fGetMajorVersion(), 5u);
    EXPECT_EQ(info.fGetMinorVersion(), 1u);
    EXPECT_EQ(info.fGetBuildNumber(), 0x0A28u);  // the low 16 bits
    EXPECT_EQ(text(info.fGetCsdVersion()), "Service Pack 3");
    EXPECT_EQ(text(info.fGetRegisteredOwner()), "Surveyor");
    EXPECT_EQ(text(info.fGetRegisteredOrganization()), "Field Office");
    EXPECT_EQ(source.versionQueries, 1);
    EXPECT_EQ(source.registrationQueries, 1);
}

TEST(SysInfo, ServicePackTextOnlyOnTheNtFamilyAndOwnNamesElsewhere)
{
    CountingOsInfo win9x;
    // The service pack text " A " is dropped on family 1. On Linux the source's own name replaces
    // the Windows rule.
    win9x.version = platform::OsVersionAnswer{platform::OsPlatformWin9x, 4, 10, 2222, " A ", ""};
    TSysInfo old(win9x);
    EXPECT_EQ(text(old.fGetOsName()), "Windows 98 SE");
    EXPECT_EQ(text(old.fGetCsdVersion()), "");

    CountingOsInfo modern;
    modern.version = platform::OsVersionAnswer{platform::OsPlatformLinux, 6, 1, 0, "", "Debian GNU/Linux 12 (bookworm)"};
    TSysInfo current(modern);
    EXPECT_EQ(text(current.fGetOsName()), "Debian GNU/Linux 12 (bookworm)");
}

TEST(SysInfo, OtherPlatformIdsWithoutANameOfTheirOwnAreNamedByTheWindowsRule)
{
    const struct {
        std::uint32_t platformId, major, minor, build;
        const char* name;
    } cases[] = {
        {0, 4, 0, 1111, "Windows 95 OSR2"},
        {3, 4, 10, 2222, "Windows 98 SE"},
        {3, 5, 1, 2600, "Windows"},
    };
    for (const auto& c : cases) {
        CountingOsInfo source;
        source.version = platform::OsVersionAnswer{c.platformId, c.major, c.minor, c.build, "", ""};
        TSysInfo info(source);
        EXPECT_EQ(text(info.fGetOsName()), c.name) << c.platformId << " " << c.major << "." << c.minor;
    }
}

TEST(SysInfo, AFailedVersionQueryLeavesZerosAndStillReadsTheOwner)
{
    CountingOsInfo source;
    source.registration = {"Surveyor", ""};
    // With no version answer the numbers stay 0 and the name stays "". The registration is still
    // read, and the fields count as valid.
    TSysInfo info(source);
    EXPECT_EQ(info.fGetPlatformId(), 0u);
    EXPECT_EQ(text(info.fGetOsName()), "");
    EXPECT_EQ(info.fGetMajorVersion(), 0u);
    EXPECT_EQ(text(info.fGetRegisteredOwner()), "Surveyor");
    EXPECT_TRUE(info.fGetValid());
}

TEST(SysInfo, LongTextsAreCutAtACharacterBoundaryAsGbk)
{
    CountingOsInfo source;
    // One ASCII byte then Chinese characters of two GBK bytes each: byte 255
    // would split the 128th character, so the cut keeps 127 of them.
    auto chinese = [](int count) {
        std::string s = "a";
        for (int i = 0; i < count; ++i)
            s += "测";
        return s;
    };
    source.registration = {std::string(300, 'o'), chinese(200)};
    TSysInfo info(source);
    // The cap is 255 bytes, so 300 ASCII bytes are cut at exactly 255.
    EXPECT_EQ(text(info.fGetRegisteredOwner()), std::string(255, 'o'));
    // The stored text is GBK, so it is converted back to UTF-8 for the comparison. 1 + 127 × 2 =
    // 255 bytes fit, while 128 characters would need 257.
    EXPECT_EQ(platform::gbkToUtf8(text(info.fGetRegisteredOrganization())), chinese(127));
}

TEST(SysInfo, ThisMachine)
{
    // Built on this Linux host's real source: the Linux id, a nonempty name and no service pack
    // text.
    TSysInfo info;
    EXPECT_EQ(info.fGetPlatformId(), platform::OsPlatformLinux);
    EXPECT_FALSE(text(info.fGetOsName()).empty());
    EXPECT_EQ(text(info.fGetCsdVersion()), "");
}
