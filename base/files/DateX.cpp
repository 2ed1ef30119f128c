/*
 * A calendar date is held both as Year, Month and Day and as Y111, a running day number in which
 * 0001-01-01 is day 1 in the proleptic Gregorian calendar. DateToY111 and Y111ToDate convert
 * between the two forms. Each setter updates the other form and DayOfWeek. _isValid checks a date
 * by a round trip through its day number.
 */
#include "base/files/DateX.h"

#include <climits>

namespace TKestrumFuncs {

namespace {

constexpr std::int32_t DaysIn400Years = 146097;
constexpr std::int32_t DaysIn100Years = 36524;
constexpr std::int32_t DaysIn4Years = 1461;
constexpr std::int32_t DaysInYear = 365;

// Whole cycles of the given length in days, the last day of the outer cycle
// staying in the last of at most maxCycles; days keeps the rest.
std::int32_t takeCycles(std::int32_t& days, std::int32_t cycleLength, std::int32_t maxCycles)
{
    std::int32_t cycles = days / cycleLength;
    if (cycles > maxCycles)
        cycles = maxCycles;
    days -= cycles * cycleLength;
    return cycles;
}

}  // namespace

DateX::DateX()
{
    Assign(TDateTime::CurrentDate());
}

void DateX::Assign(TDateTime value)
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    value.DecodeDate(&year, &month, &day);
    Assign(year, month, day);
}

void DateX::Assign(long year, int month, int day)
{
    Year = std::int32_t(year);
    Month = month;
    Day = day;
    DateToY111();
    AssignDOW();
}

void DateX::NextMonth(int n)
{
    const long long m = (long long)Month + n;
    long long year = Year;
    if (m <= 0) {
        // For m <= 0 this is floor division. For example, January with n = -1 gives m = 0, the
        // year drops by one and Month becomes 12.
        year += (m - 12) / 12;
        Month = std::int32_t(m % 12 + 12);
    } else {
        year += (m - 1) / 12;
        Month = std::int32_t((m - 1) % 12 + 1);
    }
    Year = std::int32_t(year);
    DateToY111();
    AssignDOW();
}

int DateX::GetMonthDays(int month) const
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && _isLeap())
        return 29;
    return _MonthDays[month - 1];
}

void DateX::AssignDOW()
{
    // The result is negative when Y111 is negative, since % keeps the sign.
    DayOfWeek = Y111 % 7;
}

void DateX::DateToY111()
{
    long long days = (long long)Year * 365 - 365;
    // Day is not checked against the month, so 31 February of a common year gets the same number
    // as 3 March.
    for (int month = 1; month < Month && month <= 12; ++month)
        days += GetMonthDays(month);
    days += Day;
    const long long y = (long long)Year - 1;
    days += y / 4 - y / 100 + y / 400;
    // A result outside the int32 range becomes 0, which _isValid rejects.
    Y111 = days >= INT32_MIN && days <= INT32_MAX ? std::int32_t(days) : 0;
}

void DateX::Y111ToDate()
{
    // Day numbers below 1 have no date, so all three fields are set to 0.
    if (Y111 < 1) {
        Year = Month = Day = 0;
        return;
    }
    std::int32_t days = Y111 - 1;
    const std::int32_t years400 = takeCycles(days, DaysIn400Years, INT32_MAX);
    const std::int32_t years100 = takeCycles(days, DaysIn100Years, 3);
    const std::int32_t years4 = takeCycles(days, DaysIn4Years, INT32_MAX);
    // Take the last day of a 4-year cycle, where days is 1460: that gives 4 years, capped to 3,
    // which leaves day 366 of the leap year, 31 December.
    const std::int32_t years1 = takeCycles(days, DaysInYear, 3);
    Year = years400 * 400 + years100 * 100 + years4 * 4 + years1 + 1;
    std::int32_t dayOfYear = days + 1;
    Month = 1;
    while (dayOfYear > GetMonthDays(Month)) {
        dayOfYear -= GetMonthDays(Month);
        ++Month;
    }
    Day = dayOfYear;
}

bool DateX::_isLeap() const
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

bool DateX::_isValid() const
{
    DateX copy = *this;
    copy.SetD111(Y111);
    return Y111 >= 1 && copy.Year == Year && copy.Month == Month && copy.Day == Day;
}

void DateX::SetD111(long n)
{
    Y111 = std::int32_t(n);
    Y111ToDate();
    AssignDOW();
}

}  // namespace TKestrumFuncs
