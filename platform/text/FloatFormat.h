#pragma once
// The class library's general number format for a floating-point value.
#include <string>

namespace platform {

// The shortest text of value with at most `precision` significant digits
// (1 to 15), trailing zeros and a bare point dropped. Fixed notation while
// the rounded value has at most `precision` integer digits and is at least
// 0.0001 in size; otherwise scientific, "1.5E20" or "1.5E-5", with at least
// `digits` exponent digits (0 to 4). A tie in the last digit rounds to even.
// Not a number and the infinities read "NAN", "INF" and "-INF".
std::string FloatToStrGeneral(double value, int precision, int digits);

}  // namespace platform
