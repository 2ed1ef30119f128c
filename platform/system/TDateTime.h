#pragma once
// The class library's date-time value: days since 1899-12-30, the time of
// day as the fraction (for a negative value too, the fraction counts
// forward from that day's midnight).
#include <cstdint>

class TDateTime {
public:
    double Val = 0;

    TDateTime() = default;
    explicit TDateTime(double value) : Val(value) {}

    // Today at midnight, the time of day on day 0, and both, from the
    // installed clock (platform/system/SystemClock.h).
    static TDateTime CurrentDate();
    static TDateTime CurrentTime();
    static TDateTime CurrentDateTime();

    // A value outside the calendar (a day before 0001-01-01, after
    // 9999-12-31, or not a number) decodes as 0, 0, 0.
    void DecodeDate(std::uint16_t* year, std::uint16_t* month, std::uint16_t* day) const;
    // Milliseconds are rounded to the nearest.
    void DecodeTime(std::uint16_t* hour, std::uint16_t* minute, std::uint16_t* second,
                    std::uint16_t* millisecond) const;

    static TDateTime EncodeDate(int year, int month, int day);
    static TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
};
