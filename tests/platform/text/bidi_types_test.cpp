/*
 * Tests bidiTypes, which writes one bidirectional type per input byte, using the code page of the
 * locale given by number. It also fails for an unknown locale, null pointers and a negative
 * length.
 */
#include "platform/text/BidiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BidiCase {
    std::uint32_t lcid;
    std::string text;
    std::vector<std::uint16_t> types;
};

TEST(BidiTypes, GivesOneTypePerByteInTheLocalesCodePage)
{
    using namespace platform;
    // In the fourth case both bytes of the pair share one type, while the last byte, with nothing
    // after it, gets NotApplicable. A NUL byte also gets NotApplicable.
    const BidiCase cases[] = {
        {0x040D, "\xE0" "a1 ", {BidiRightToLeft, BidiLeftToRight, BidiEuropeanNumber, BidiWhiteSpace}},
        {0x0401, "\xC7,", {BidiRightToLeft, BidiCommonSeparator}},
        {0x0409, "\xE9" "+", {BidiLeftToRight, BidiEuropeanSeparator}},
        {0x0804, "\xD6\xD0" "a\xD6", {BidiLeftToRight, BidiLeftToRight, BidiLeftToRight, BidiNotApplicable}},
        {0x0409, std::string(1, '\0'), {BidiNotApplicable}},
    };
    for (const BidiCase& c : cases) {
        // The output is seeded with 99, so any slot bidiTypes never wrote shows up as a mismatch.
        std::vector<std::uint16_t> types(c.text.size(), 99);
        ASSERT_TRUE(bidiTypes(c.lcid, c.text.data(), int(c.text.size()), types.data())) << c.lcid;
        EXPECT_EQ(types, c.types) << std::hex << c.lcid;
    }
}

TEST(BidiTypes, FailsForAnUnknownLocaleAndBadArguments)
{
    std::uint16_t types[2];
    EXPECT_FALSE(platform::bidiTypes(0x00FF, "ab", 2, types));
    EXPECT_FALSE(platform::bidiTypes(0x040D, nullptr, 2, types));
    EXPECT_FALSE(platform::bidiTypes(0x040D, "ab", 2, nullptr));
    EXPECT_FALSE(platform::bidiTypes(0x040D, "ab", -1, types));
}

}  // namespace
