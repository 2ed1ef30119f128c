/*
 * Checks that FloatToStrGeneral writes a double with at most precision significant digits, and
 * never more than 15, in fixed notation or with an exponent, without trailing zeros, and names NaN
 * and the infinities NAN, INF and -INF.
 */
#include "platform/text/FloatFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::FloatToStrGeneral;

struct Case {
    double value;
    int precision;
    // The least number of exponent digits: 1234567 at precision 6 with 3 digits gives E006, while
    // 0 digits leaves 1E6 and 1E-5 unpadded.
    int digits;
    const char* text;
};

TEST(FloatFormatTest, GeneralFormatPicksFixedOrScientificAndDropsTrailingZeros)
{
    // Fixed notation holds from 1E-4 up to numbers whose rounded integer part fits in precision
    // digits: at precision 6, 123456.4 stays fixed, while 1234567 and 999999.7, which rounds to
    // 1000000, take an exponent, as does 0.00001.
    const Case cases[] = {
        {static_cast<float>(459.225), 6, 3, "459.225"},  // 459.225006103516 as a double
        {static_cast<float>(230.625), 6, 3, "230.625"},
        {static_cast<float>(1638.375), 6, 3, "1638.38"},  // a tie rounds to even
        {static_cast<float>(1000.125), 6, 3, "1000.12"},
        {static_cast<float>(0.025), 6, 3, "0.025"},
        {100.0, 6, 3, "100"},
        {123456.4, 6, 3, "123456"},
        {-2.5, 6, 3, "-2.5"},
        {0.0, 6, 3, "0"},
        {0.0001, 15, 0, "0.0001"},
        {0.00001, 15, 0, "1E-5"},
        {1e20, 15, 0, "1E20"},
        {1234567.0, 6, 3, "1.23457E006"},
        {999999.7, 6, 0, "1E6"},  // rounding carries into a seventh integer digit
        {0.1, 15, 0, "0.1"},
        {459.225006103516, 15, 0, "459.225006103516"},
        {1.0 / 3.0, 40, 0, "0.333333333333333"},  // at most 15 digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, c.precision, c.digits), c.text) << c.value << " " << c.precision;
}

TEST(FloatFormatTest, NotANumberAndInfinitiesHaveNames)
{
    EXPECT_EQ(FloatToStrGeneral(std::numeric_limits<double>::quiet_NaN(), 6, 3), "NAN");
    EXPECT_EQ(FloatToStrGeneral(std::numeric_limits<double>::infinity(), 6, 3), "INF");
    EXPECT_EQ(FloatToStrGeneral(-std::numeric_limits<double>::infinity(), 6, 3), "-INF");
}

}  // namespace
