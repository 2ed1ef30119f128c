// The local host's name and addresses, on this machine's own resolver.
#include "base/system/TLocalNetInfo.h"
#include "platform/system/HostAddresses.h"

#include <gtest/gtest.h>

#include <unistd.h>

using TKestrumFuncs::TLocalNetInfo;

TEST(LocalNetInfo, HoldsThisHostsNameAndItsIpv4Addresses)
{
    // gethostname gets one byte less than the buffer, so the zeroed last byte always ends the
    // name.
    char name[1024] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    TLocalNetInfo info;
    EXPECT_TRUE(info.WsaStarted);
    EXPECT_EQ(AnsiString(info.HostName), name);

    // The expected list comes from platform::ipv4Addresses for the same name, in the order IpList
    // must hold it.
    const std::vector<std::string> expected = platform::ipv4Addresses(name);
    ASSERT_EQ(info.IpList->Count(), int(expected.size()));
    for (int i = 0; i < info.IpList->Count(); ++i)
        EXPECT_EQ(AnsiString(info.IpList->fGetItem(i)), expected[std::size_t(i)]);
}

TEST(LocalNetInfo, ReadingAgainGivesTheSameAnswerAndWithoutSocketsNothing)
{
    TLocalNetInfo info;
    const std::string firstName = AnsiString(info.HostName);
    const int firstCount = info.IpList->Count();
    info._GetLocalHostInfo();
    EXPECT_EQ(AnsiString(info.HostName), firstName);
    EXPECT_EQ(info.IpList->Count(), firstCount);

    // With WsaStarted cleared, _GetLocalHostInfo empties both HostName and IpList instead of
    // keeping the earlier answer.
    info.WsaStarted = false;
    info._GetLocalHostInfo();
    EXPECT_EQ(AnsiString(info.HostName), "");
    EXPECT_EQ(info.IpList->Count(), 0);
}
