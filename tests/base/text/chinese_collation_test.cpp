/*
 * Checks _kcs_wcscmp and its caseless form _kcs_wcsicmp across sort types. Each case gives a sort
 * type, two texts and the expected signs, and the reversed exact comparison must give the opposite
 * sign. Locale sort types are checked under a scoped locale environment, and malformed or very
 * long texts must still compare.
 */
#include "base/text/ChineseCollation.h"

#include "tests/support/ScopedLocaleEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TKestrumFuncs;

int sign(int value)
{
    // Reduces a comparison result to -1, 0 or 1 so cases can state the sign regardless of
    // magnitude.
    return (value > 0) - (value < 0);
}

struct Order {
    int type;
    const char16_t* a;
    const char16_t* b;
    int exact;
    int caseless;
};

TEST(ChineseCollation, SortTypesOrderTheirCases)
{
    // Type 3 orders by stroke count, so 中 and 文 tie at 4 and 一 comes first, with non-ideographs
    // such as Z and U+FFFF ahead; type 5 orders by pinyin, so 行 and 航 tie on hang; types 0, 6 and
    // 200 fall back to code units, where 文 sorts after 中.
    const Order orders[] = {
        {3, u"一", u"中", -1, -1},
        {3, u"中", u"文", 0, 0},
        {3, u"Z", u"一", -1, -1},
        {3, u"\xFFFF", u"一", -1, -1},
        {3, u"中a", u"文b", -1, -1},
        {5, u"文", u"中", -1, -1},
        {5, u"行", u"航", 0, 0},
        {5, u"行", u"星", -1, -1},
        {4, u"八", u"中", -1, -1},
        {0, u"文", u"中", 1, 1},
        {6, u"文", u"中", 1, 1},
        {200, u"文", u"中", 1, 1},
        {0, u"abc", u"ABC", 1, 0},
        {0, u"a", u"", 1, 1},
    };
    for (const Order& o : orders) {
        const auto t = TKestrumChineseSortType(o.type);
        EXPECT_EQ(sign(_kcs_wcscmp(o.a, o.b, t)), o.exact) << o.type;
        EXPECT_EQ(sign(_kcs_wcsicmp(o.a, o.b, t)), o.caseless) << o.type;
        EXPECT_EQ(sign(_kcs_wcscmp(o.b, o.a, t)), -o.exact) << o.type;
    }
    // Rules shared by types 0 to 5: a prefix sorts first, case matters only to the exact form, and
    // a null text equals the empty text but sorts below any non-empty one.
    for (int t = 0; t <= 5; ++t) {
        const auto type = TKestrumChineseSortType(t);
        EXPECT_LT(_kcs_wcscmp(u"abc", u"abcd", type), 0) << t;
        EXPECT_EQ(_kcs_wcscmp(u"abc", u"abc", type), 0) << t;
        EXPECT_NE(_kcs_wcscmp(u"abc", u"ABC", type), 0) << t;
        EXPECT_EQ(_kcs_wcsicmp(u"abc", u"ABC", type), 0) << t;
        EXPECT_EQ(_kcs_wcscmp(nullptr, u"", type), 0) << t;
        EXPECT_LT(_kcs_wcsicmp(nullptr, u"a", type), 0) << t;
    }
}

TEST(ChineseCollation, LocaleOrdersFollowTheEnvironmentsLocale)
{
    {
        const ScopedLocaleEnvironment english("en_US.UTF-8");
        for (auto t : {cstSystemLocale, cstUserLocale}) {
            // code units put Z before a; a collation does not
            EXPECT_EQ(_kcs_wcscmp(u"a", u"Z", t), -1);
            EXPECT_EQ(_kcs_wcscmp(u"b", u"a", t), 1);
            EXPECT_EQ(_kcs_wcsicmp(u"abc", u"ABC", t), 0);
            EXPECT_NE(_kcs_wcsicmp(u"e", u"é", t), 0);
        }
    }
    const ScopedLocaleEnvironment chinese("zh_CN.UTF-8");
    // the Chinese collation orders ideographs by pinyin: 文 (wen) before 中
    EXPECT_EQ(_kcs_wcscmp(u"文", u"中", cstSystemLocale), -1);
}

TEST(ChineseCollation, BadTextsCompareWithoutFault)
{
    const char16_t unpaired[] = {u'a', 0xD800, 0};
    const char16_t lowAlone[] = {u'a', 0xDC00, u'b', 0};
    const std::u16string longText(1 << 20, u'中');
    const std::u16string longer = longText + u"a";
    // Unpaired surrogates and a text of 2^20 units must compare without fault; the text one unit
    // longer sorts after.
    for (int t = 0; t <= 6; ++t) {
        const auto type = TKestrumChineseSortType(t);
        EXPECT_NE(_kcs_wcscmp(unpaired, lowAlone, type), 0) << t;
        EXPECT_EQ(sign(_kcs_wcsicmp(unpaired, unpaired, type)), 0) << t;
        EXPECT_LT(_kcs_wcscmp(longText.c_str(), longer.c_str(), type), 0) << t;
        EXPECT_EQ(_kcs_wcsicmp(longText.c_str(), longText.c_str(), type), 0) << t;
    }
}

}  // namespace
