/*
 * Checks how the thread locale number is read from the environment's locale variables, how a
 * locale number maps to an ANSI code page, and what the system code page falls back to. Each
 * ScopedLocaleEnvironment sets the variables for its own scope only.
 */
#include "platform/text/Locale.h"

#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct LocaleName {
    const char* lang;
    std::uint32_t lcid;
};

TEST(ThreadLocale, ComesFromTheEnvironmentsLocaleName)
{
    // A codeset after the dot or a modifier after @ is ignored, and a bare language takes the
    // number of one of its regions. C, POSIX, C.UTF-8, an empty name, an unset variable or an
    // unknown name all give 0.
    const LocaleName cases[] = {
        {"zh_CN.UTF-8", 0x0804}, {"zh_CN.GBK", 0x0804}, {"zh_SG", 0x1004},
        {"zh_TW.Big5", 0x0404},  {"zh_HK.UTF-8", 0x0C04}, {"en_US.UTF-8", 0x0409},
        {"de_DE@euro", 0x0407},  {"ja_JP.eucJP", 0x0411}, {"zh", 0x0804},
        {"en", 0x0409},          {"C", 0},               {"POSIX", 0},
        {"C.UTF-8", 0},          {"", 0},                {nullptr, 0},
        {"xx_YY", 0},
    };
    for (const LocaleName& c : cases) {
        const ScopedLocaleEnvironment environment(c.lang);
        EXPECT_EQ(platform::threadLocale(), c.lcid) << (c.lang ? c.lang : "(unset)");
        // The default language id is the low 16 bits of the locale number.
        EXPECT_EQ(platform::systemDefaultLangId(), c.lcid & 0xFFFF);
    }
}

TEST(ThreadLocale, TakesLcAllBeforeLcMessagesBeforeLang)
{
    {
        const ScopedLocaleEnvironment environment("zh_TW", "en_US", "zh_CN");
        EXPECT_EQ(platform::threadLocale(), 0x0404u);
    }
    {
        // An empty LC_ALL counts as unset, so LC_MESSAGES decides; with both unset, LANG does.
        const ScopedLocaleEnvironment environment("", "en_US", "zh_CN");
        EXPECT_EQ(platform::threadLocale(), 0x0409u);
    }
    {
        const ScopedLocaleEnvironment environment(nullptr, nullptr, "zh_CN");
        EXPECT_EQ(platform::threadLocale(), 0x0804u);
    }
}

TEST(LocaleAnsiCodePage, FollowsTheLanguageAndForChineseTheRegion)
{
    // 0x0C1A and 0x081A share their low byte yet map to different pages; 0, 0x0439 and 0x00FF have
    // no page and give 0.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x0804, 936},  {0x1004, 936},  {0x0404, 950},  {0x0C04, 950},  {0x1404, 950},
        {0x0411, 932},  {0x0412, 949},  {0x041E, 874},  {0x0405, 1250}, {0x0419, 1251},
        {0x0C1A, 1251}, {0x081A, 1250}, {0x0409, 1252}, {0x0408, 1253}, {0x041F, 1254},
        {0x040D, 1255}, {0x0401, 1256}, {0x0425, 1257}, {0x042A, 1258}, {0, 0},
        {0x0439, 0},    {0x00FF, 0},
    };
    for (const auto& [lcid, codePage] : cases)
        EXPECT_EQ(platform::localeAnsiCodePage(lcid), codePage) << std::hex << lcid;
}

TEST(SystemAnsiCodePage, IsTheEnvironmentLocalesOrWesternWithoutOne)
{
    {
        const ScopedLocaleEnvironment environment("zh_TW.UTF-8");
        EXPECT_EQ(platform::systemAnsiCodePage(), 950u);
    }
    {
        const ScopedLocaleEnvironment environment("C");
        // C has no locale number, and since localeAnsiCodePage(0) gives 0, the system page falls
        // back to 1252.
        EXPECT_EQ(platform::systemAnsiCodePage(), 1252u);
    }
}

}  // namespace
