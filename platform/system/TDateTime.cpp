/*
 * Converts between the TDateTime day count and calendar fields, using a day number (0001-01-01 =
 * 1) as the middle step, and builds the current values from one reading of the installed clock.
 * Encoding takes the civil date to a day number and subtracts DayOfValueZero, and decoding does
 * the reverse. The time of day is the fraction multiplied by the milliseconds in a day.
 */
#include "platform/system/TDateTime.h"

#include "platform/system/SystemClock.h"

#include <cmath>

namespace {

// Day 0 of the value is 1899-12-30, day 693594 counted from 0001-01-01 = 1.
constexpr long long DayOfValueZero = 693594;
constexpr long long LastDay = 3652059;  // 9999-12-31
constexpr double MillisecondsPerDay = 86400000.0;

// The proleptic Gregorian date of a day number (1 = 0001-01-01).
void civilFromDayNumber(long long dayNumber, int& year, int& month, int& day)
{
    // Counting years from March puts the leap day at the end of each year. Value 0 gives day
    // 693594, so z 693899, era 4, dayOfEra 109511, yearOfEra 299, dayOfYear 304 and monthIndex 9,
    // which yields 1899-12-30.
    const long long z = dayNumber - 1 + 306;  // days since 0000-03-01
    const long long era = z / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

long long dayNumberFromCivil(long long year, long long month, long long day)
{
    // January and February count as months 11 and 12 of the year before, the inverse of
    // civilFromDayNumber; 1899-12-30 gives era 4, dayOfEra 109511 and day number 693594.
    year -= month <= 2 ? 1 : 0;
    const long long era = year / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 306 + 1;
}

bool inCalendar(double value)
{
    // Above -693594 the truncated day number is at least 1, and below 2958466 it is at most day
    // 3652059.
    return std::isfinite(value) && value > -double(DayOfValueZero) && value < double(LastDay - DayOfValueZero + 1);
}

}  // namespace

TDateTime TDateTime::CurrentDate()
{
    const platform::LocalTime now = platform::systemClock().now();
    return EncodeDate(now.year, now.month, now.day);
}

TDateTime TDateTime::CurrentTime()
{
    const platform::LocalTime now = platform::systemClock().now();
    return EncodeTime(now.hour, now.minute, now.second, now.millisecond);
}

TDateTime TDateTime::CurrentDateTime()
{
    // One clock reading serves both parts, so the date and the time cannot fall on either side of
    // midnight.
    const platform::LocalTime now = platform::systemClock().now();
    return TDateTime(EncodeDate(now.year, now.month, now.day).Val +
                     EncodeTime(now.hour, now.minute, now.second, now.millisecond).Val);
}

void TDateTime::DecodeDate(std::uint16_t* year, std::uint16_t* month, std::uint16_t* day) const
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (inCalendar(Val))
        civilFromDayNumber((long long)std::trunc(Val) + DayOfValueZero, y, m, d);
    *year = std::uint16_t(y);
    *month = std::uint16_t(m);
    *day = std::uint16_t(d);
}

void TDateTime::DecodeTime(std::uint16_t* hour, std::uint16_t* minute, std::uint16_t* second,
                           std::uint16_t* millisecond) const
{
    long long ms = 0;
    // The fraction's absolute value is used, so -1.25 decodes as 6:00.
    if (inCalendar(Val))
        ms = std::llround(std::fabs(Val - std::trunc(Val)) * MillisecondsPerDay);
    // A fraction just short of 1 can round up to a whole day, so it is held at 23:59:59.999.
    if (ms >= (long long)MillisecondsPerDay)
        ms = (long long)MillisecondsPerDay - 1;
    *hour = std::uint16_t(ms / 3600000);
    *minute = std::uint16_t(ms / 60000 % 60);
    *second = std::uint16_t(ms / 1000 % 60);
    *millisecond = std::uint16_t(ms % 1000);
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    return TDateTime(double(dayNumberFromCivil(year, month, day) - DayOfValueZero));
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int millisecond)
{
    // For example, 12:00:00.000 is 43200000 ms, which gives 0.5.
    const double ms = ((double(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return TDateTime(ms / MillisecondsPerDay);
}
