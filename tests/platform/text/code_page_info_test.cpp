/*
 * Tests getCodePageInfo, which fills a CodePageInfo with the maximum character size, the default
 * character and the lead-byte ranges. It leaves the record untouched for an unknown page, and it
 * treats page 0 as the page of the locale environment. It also tests isLeadByte, which checks a
 * byte against these ranges.
 */
#include "platform/text/CodePageInfo.h"

#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Formats the lead-byte pairs as "[lo-hi]" in hex. It stops at the first pair that is 0,0 or after
// six pairs, which fill the 12 bytes.
std::string leadRanges(const platform::CodePageInfo& info)
{
    std::string ranges;
    for (int i = 0; i < 12; i += 2) {
        if (info.LeadByte[i] == 0 && info.LeadByte[i + 1] == 0)
            break;
        char range[16];
        std::snprintf(range, sizeof range, "[%02X-%02X]", info.LeadByte[i], info.LeadByte[i + 1]);
        ranges += range;
    }
    return ranges;
}

struct CodePageCase {
    std::uint32_t codePage;
    std::uint32_t maxCharSize;
    const char* leadRanges;
};

// Double-byte pages report a size of 2 and their lead ranges. Single-byte pages report 1 and no
// ranges. Every page has '?' followed by 0 as its default character.
TEST(CodePageInfo, GivesCharSizeDefaultCharAndLeadByteRanges)
{
    const CodePageCase cases[] = {
        {936, 2, "[81-FE]"}, {950, 2, "[81-FE]"}, {949, 2, "[81-FE]"},
        {932, 2, "[81-9F][E0-FC]"},
        {874, 1, ""},  {1250, 1, ""}, {1251, 1, ""}, {1252, 1, ""}, {1253, 1, ""},
        {1254, 1, ""}, {1255, 1, ""}, {1256, 1, ""}, {1257, 1, ""}, {1258, 1, ""},
    };
    for (const CodePageCase& c : cases) {
        platform::CodePageInfo info{};
        ASSERT_TRUE(platform::getCodePageInfo(c.codePage, info)) << c.codePage;
        EXPECT_EQ(info.MaxCharSize, c.maxCharSize) << c.codePage;
        EXPECT_EQ(info.DefaultChar[0], '?') << c.codePage;
        EXPECT_EQ(info.DefaultChar[1], 0) << c.codePage;
        EXPECT_EQ(leadRanges(info), c.leadRanges) << c.codePage;
    }
}

TEST(CodePageInfo, UnknownCodePageFailsAndLeavesTheRecord)
{
    platform::CodePageInfo info{};
    // The 77 seed shows that a failed lookup writes nothing into the record.
    info.MaxCharSize = 77;
    EXPECT_FALSE(platform::getCodePageInfo(12345, info));
    EXPECT_EQ(info.MaxCharSize, 77u);
}

TEST(CodePageInfo, CodePageZeroIsTheSystemAnsiCodePage)
{
    // Code page 0 follows the locale set here, so its lead ranges are those of the locale's page.
    const ScopedLocaleEnvironment environment("zh_CN.UTF-8");
    platform::CodePageInfo info{};
    ASSERT_TRUE(platform::getCodePageInfo(0, info));
    EXPECT_EQ(leadRanges(info), "[81-FE]");
}

TEST(IsLeadByte, StopsAtTheFirstEmptyPair)
{
    platform::CodePageInfo info{};
    info.LeadByte[0] = 0x81;
    info.LeadByte[1] = 0x9F;
    info.LeadByte[4] = 0xE0;  // behind the ending 0,0 pair: never read
    info.LeadByte[5] = 0xFC;
    // Both ends of a range count, so 0x81 and 0x9F are lead bytes while 0x80 and 0xA0 are not.
    EXPECT_TRUE(platform::isLeadByte(info, 0x81));
    EXPECT_TRUE(platform::isLeadByte(info, 0x9F));
    EXPECT_FALSE(platform::isLeadByte(info, 0x80));
    EXPECT_FALSE(platform::isLeadByte(info, 0xA0));
    EXPECT_FALSE(platform::isLeadByte(info, 0xE0));
    // An all-zero record has no ranges, so not even 0x00 counts as a lead byte.
    EXPECT_FALSE(platform::isLeadByte(platform::CodePageInfo{}, 0x00));
}

}  // namespace
