/*
 * Tests upperCaseBytes and lowerCaseBytes, which change the case of bytes in place, one byte at a
 * time, using the single-byte mappings of a code page. Trail bytes of double-byte characters, and
 * a lone lead byte at the end, are left as they are. For an unknown code page only ASCII letters
 * change. A count below zero or a null pointer changes nothing.
 */
#include "platform/text/CaseMapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaseCase {
    std::uint32_t codePage;
    std::string text;
    std::string upper;
    std::string lower;
};

TEST(CaseMapping, MapsSingleBytesOfTheCodePageAndLeavesDoubleByteCharacters)
{
    // With code page 12345, "aZ" still changes case while the high byte stays, so an unknown page
    // falls back to mapping ASCII letters only.
    const CaseCase cases[] = {
        {1252, "aB\xE9\xC9\xFF\x9F", "AB\xC9\xC9\x9F\x9F", "ab\xE9\xE9\xFF\xFF"},
        // micro sign and sharp s have no single-byte other case in 1252
        {1252, "\xB5\xDF", "\xB5\xDF", "\xB5\xDF"},
        {1251, "\xE0\xC1z", "\xC0\xC1Z", "\xE0\xE1z"},
        // the trail bytes 0x61 and 0x41 are letters in ASCII but stay
        {936, "a\x81\x61\x81\x41Z", "A\x81\x61\x81\x41Z", "a\x81\x61\x81\x41z"},
        {936, "x\xD6", "X\xD6", "x\xD6"},
        {12345, "aZ\xE9", "AZ\xE9", "az\xE9"},
    };
    for (const CaseCase& c : cases) {
        // Each direction starts from its own copy of the original text.
        std::string upper = c.text;
        platform::upperCaseBytes(upper.data(), int(upper.size()), c.codePage);
        EXPECT_EQ(upper, c.upper) << c.codePage << " " << c.text;
        std::string lower = c.text;
        platform::lowerCaseBytes(lower.data(), int(lower.size()), c.codePage);
        EXPECT_EQ(lower, c.lower) << c.codePage << " " << c.text;
    }
}

TEST(CaseMapping, TouchesOnlyTheCountedBytes)
{
    std::string text = "abc";
    platform::upperCaseBytes(text.data(), 2, 1252);
    EXPECT_EQ(text, "ABc");
    // A negative count and a null pointer must both leave the text unchanged and must not fail.
    platform::upperCaseBytes(text.data(), -1, 1252);
    platform::upperCaseBytes(nullptr, 3, 1252);
    EXPECT_EQ(text, "ABc");
}

}  // namespace
