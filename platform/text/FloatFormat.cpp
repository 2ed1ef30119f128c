/*
 * Formats a double in general style. roundToDigits lets snprintf round to the significant digits
 * and returns the digit string and the point position. FloatToStrGeneral then picks fixedText or
 * scientificText from that position. Not-a-number, the infinities and zero return before any
 * rounding.
 */
#include "platform/text/FloatFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr int kMostSignificantDigits = 15;
constexpr int kMostExponentDigits = 4;

// The value rounded to `precision` significant digits: its digits without
// trailing zeros, and the count of digits before the point (the decimal
// exponent plus one).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;
};

DecimalDigits roundToDigits(double value, int precision)
{
    char text[64];
    // The C library's %e does the rounding, so a carry moves the exponent: 9.99 at precision 2
    // prints "1.0e+01", which gives digits "1" and pointPosition 2.
    std::snprintf(text, sizeof text, "%.*e", precision - 1, std::fabs(value));
    const std::string scientific = text;
    const std::size_t exponentAt = scientific.find('e');
    DecimalDigits result;
    result.negative = std::signbit(value);
    for (std::size_t i = 0; i < exponentAt; ++i)
        if (scientific[i] != '.')
            result.digits += scientific[i];
    // The exponent after 'e' plus one; for example, 1500 prints "e+03" and gets pointPosition 4.
    result.pointPosition = std::atoi(scientific.c_str() + exponentAt + 1) + 1;
    // Trailing zeros are removed but one digit always stays, so 1500 keeps "15".
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

std::string fixedText(const DecimalDigits& number)
{
    const std::string& digits = number.digits;
    const int point = number.pointPosition;
    // For example, 0.00015 has pointPosition -3, so it reads "0." plus three zeros plus "15".
    if (point <= 0)
        return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    const std::size_t integerDigits = static_cast<std::size_t>(point);
    // Zeros pad the integer part, so "15" with point 4 reads "1500".
    if (digits.size() <= integerDigits)
        return digits + std::string(integerDigits - digits.size(), '0');
    return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string scientificText(const DecimalDigits& number, int exponentDigits)
{
    std::string text = number.digits.substr(0, 1);
    if (number.digits.size() > 1)
        text += "." + number.digits.substr(1);
    const int exponent = number.pointPosition - 1;
    text += exponent < 0 ? "E-" : "E";
    std::string magnitude = std::to_string(std::abs(exponent));
    if (static_cast<int>(magnitude.size()) < exponentDigits)
        magnitude.insert(0, static_cast<std::size_t>(exponentDigits) - magnitude.size(), '0');
    return text + magnitude;
}

}  // namespace

std::string FloatToStrGeneral(double value, int precision, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // -0 also compares equal to 0, so it prints "0" with no sign.
    if (value == 0)
        return "0";
    precision = std::clamp(precision, 1, kMostSignificantDigits);
    digits = std::clamp(digits, 0, kMostExponentDigits);
    const DecimalDigits number = roundToDigits(value, precision);
    // pointPosition -3 covers values from 0.0001 up; 1.5E20 has point 21, which is above precision
    // 15, so it goes to scientific notation.
    const bool fixed = number.pointPosition <= precision && number.pointPosition >= -3;
    const std::string text = fixed ? fixedText(number) : scientificText(number, digits);
    return number.negative ? "-" + text : text;
}

}  // namespace platform
