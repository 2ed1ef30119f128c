#pragma once
// A proleptic Gregorian calendar date with its day number (0001-01-01 = 1)
// and its day of the week, computed in integers.
#include "platform/system/TDateTime.h"

#include <cstdint>

namespace TKestrumFuncs {

class DateX {
public:
    // 0 Sunday ... 6 Saturday: Y111 mod 7.
    std::int32_t DayOfWeek;
    std::int32_t Month;
    std::int32_t Day;
    std::int32_t Year;
    // 1 for 0001-01-01, 730120 for 2000-01-01.
    std::int32_t Y111;

    static constexpr std::int32_t _MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // Today's local date, from the installed clock.
    DateX();

    void Assign(TDateTime value);
    void Assign(long year, int month, int day);
    // Moves by n months (n may be negative); the day stays, so 31 January
    // plus one month is the invalid 31 February.
    void NextMonth(int n);
    // 0 for a month outside 1-12.
    int GetMonthDays(int month) const;
    void AssignDOW();
    // A day number outside the 32-bit range becomes 0, which no valid date has.
    void DateToY111();
    // Day numbers below 1 give the date 0-0-0, which no valid date has.
    void Y111ToDate();
    bool _isLeap() const;
    // The date survives the trip to its day number and back; day numbers
    // below 1 lie outside the calendar.
    bool _isValid() const;
    void SetD111(long n);
};

}  // namespace TKestrumFuncs
