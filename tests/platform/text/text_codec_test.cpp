/*
 * Checks conversion between UTF-8 and the GBK and Big5 code pages: ASCII such as COM1 passes
 * through unchanged, and an unknown code page in either direction yields the empty string.
 */
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, ConvertsBetweenUtf8AndGbkAndBig5)
{
    EXPECT_EQ(platform::gbk("中国"), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(platform::gbkToUtf8("\xD6\xD0\xB9\xFA"), "中国");
    EXPECT_EQ(platform::utf8ToCodePage("中國", platform::CodePageBig5), "\xA4\xA4\xB0\xEA");
    EXPECT_EQ(platform::gbk("COM1"), "COM1");
}

TEST(TextCodec, UnknownCodePageGivesTheEmptyText)
{
    EXPECT_EQ(platform::utf8ToCodePage("abc", 12345), "");
    EXPECT_EQ(platform::codePageToUtf8("abc", 0), "");
}
