/*
 * Checks multiByteToWide and wideToMultiByte, which follow a two-call pattern: a call with no
 * output buffer returns the size needed, and a second call writes that many units and returns the
 * same count. The tests cover round trips, how the terminator is counted, substitution of
 * unmappable characters, code page 0 and rejected arguments.
 */
#include "platform/text/WideConversion.h"

#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both helpers pass an explicit length, so no terminator is counted or written.
std::u16string toWide(std::uint32_t codePage, const std::string& bytes)
{
    const int size = platform::multiByteToWide(codePage, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string wide(std::size_t(size), u'\0');
    EXPECT_EQ(platform::multiByteToWide(codePage, bytes.data(), int(bytes.size()), wide.data(), size),
              size);
    return wide;
}

std::string toBytes(std::uint32_t codePage, const std::u16string& wide)
{
    const int size = platform::wideToMultiByte(codePage, wide.data(), int(wide.size()), nullptr, 0);
    std::string bytes(std::size_t(size), '\0');
    EXPECT_EQ(platform::wideToMultiByte(codePage, wide.data(), int(wide.size()), bytes.data(), size),
              size);
    return bytes;
}

TEST(WideConversion, GbkTextGoesToUtf16AndBackUnchanged)
{
    const std::string gbk = "COM1 \xB4\xAE\xBF\xDA\xCE\xB4\xB4\xF2\xBF\xAA!";  // 串口未打开
    const std::u16string wide = toWide(936, gbk);
    EXPECT_EQ(wide, u"COM1 串口未打开!");
    EXPECT_EQ(toBytes(936, wide), gbk);
}

TEST(WideConversion, LengthMinusOneCountsTheNulAndSizeQueriesMatchTheWrite)
{
    // With length -1 the NUL is converted and counted: two characters plus one makes 3, while the
    // explicit length 4 gives 2.
    EXPECT_EQ(platform::multiByteToWide(936, "\xD6\xD0\xB9\xFA", -1, nullptr, 0), 3);
    EXPECT_EQ(platform::multiByteToWide(936, "\xD6\xD0\xB9\xFA", 4, nullptr, 0), 2);
    EXPECT_EQ(platform::wideToMultiByte(950, u"中國", -1, nullptr, 0), 5);

    // Filled with x so that the string built below can only end where the conversion wrote a NUL.
    char bytes[5] = {'x', 'x', 'x', 'x', 'x'};
    ASSERT_EQ(platform::wideToMultiByte(950, u"中國", -1, bytes, 5), 5);
    EXPECT_EQ(std::string(bytes), "\xA4\xA4\xB0\xEA");

    char16_t wide[3] = {u'x', u'x', u'x'};
    ASSERT_EQ(platform::multiByteToWide(936, "\xD6\xD0\xB9\xFA", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide), u"中国");
}

TEST(WideConversion, CharacterTheCodePageLacksBecomesItsDefaultCharacter)
{
    // Each code page writes ? in place of a character it has no mapping for.
    const std::pair<std::uint32_t, std::u16string> cases[] = {
        {1252, u"a中b"}, {936, u"aกb"}, {932, u"aกb"}, {1255, u"aกb"},
    };
    for (const auto& [codePage, wide] : cases)
        EXPECT_EQ(toBytes(codePage, wide), "a?b") << codePage;
}

TEST(WideConversion, CodePageZeroIsTheSystemAnsiCodePage)
{
    const ScopedLocaleEnvironment environment("zh_CN.UTF-8");
    // Code page 0 takes the page of the environment's locale, which is 936 for zh_CN.
    EXPECT_EQ(toWide(0, "\xD6\xD0"), u"中");
}

TEST(WideConversion, BadArgumentsGiveZero)
{
    char bytes[2];
    char16_t wide[2];
    // A null source, a zero length, a length below -1, a negative capacity or an unknown code page
    // each give 0.
    EXPECT_EQ(platform::multiByteToWide(936, nullptr, -1, nullptr, 0), 0);
    EXPECT_EQ(platform::multiByteToWide(936, "ab", 0, nullptr, 0), 0);
    EXPECT_EQ(platform::multiByteToWide(936, "ab", -2, nullptr, 0), 0);
    EXPECT_EQ(platform::multiByteToWide(936, "ab", 2, wide, -1), 0);
    EXPECT_EQ(platform::multiByteToWide(12345, "ab", 2, nullptr, 0), 0);
    // A buffer that is too small fails the whole call: abc with its NUL needs 4 units, and 中 in
    // 936 needs 3 bytes with its NUL, against a capacity of 2.
    EXPECT_EQ(platform::multiByteToWide(936, "abc", -1, wide, 2), 0);
    EXPECT_EQ(platform::wideToMultiByte(936, nullptr, -1, nullptr, 0), 0);
    EXPECT_EQ(platform::wideToMultiByte(936, u"ab", 0, nullptr, 0), 0);
    EXPECT_EQ(platform::wideToMultiByte(936, u"ab", -3, nullptr, 0), 0);
    EXPECT_EQ(platform::wideToMultiByte(936, u"ab", 2, bytes, -1), 0);
    EXPECT_EQ(platform::wideToMultiByte(12345, u"ab", 2, nullptr, 0), 0);
    EXPECT_EQ(platform::wideToMultiByte(936, u"中", -1, bytes, 2), 0);
}

TEST(WideConversion, LeadByteAtTheEndBecomesOneSubstituteCharacter)
{
    const std::u16string wide = toWide(936, "a\xD6");
    // The dangling lead byte yields one substitute unit after a; the test does not fix which unit
    // it is.
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], u'a');
}

}  // namespace
