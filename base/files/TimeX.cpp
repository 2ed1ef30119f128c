/*
 * Keeps a time both as hour, minute and second fields and as seconds since midnight; each Assign
 * or SetSecs000 refreshes the other form from the one it sets.
 */
#include "base/files/TimeX.h"

namespace TKestrumFuncs {

TimeX::TimeX()
{
    Assign(TDateTime::CurrentTime());
}

void TimeX::Assign(TDateTime value)
{
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    value.DecodeTime(&hour, &minute, &second, &millisecond);
    Assign(hour, minute, second);
}

void TimeX::Assign(int hour, int minute, int second)
{
    Hour = hour;
    Minute = minute;
    Second = second;
    TimeToT000();
}

void TimeX::SetSecs000(long n)
{
    T000 = std::int32_t(n);
    T000ToTime();
}

void TimeX::TimeToT000()
{
    // Wide, so that absurd fields give an invalid time instead of overflowing.
    T000 = std::int32_t((long long)Hour * 3600 + (long long)Minute * 60 + Second);
}

void TimeX::T000ToTime()
{
    Hour = T000 / 3600;
    // 3725 seconds gives 1 hour, 2 minutes and 5 seconds.
    Minute = T000 % 3600 / 60;
    Second = T000 % 60;
}

bool TimeX::_isValid() const
{
    // Works on a copy so the check leaves this object unchanged; 0:70:00 comes back as 1:10:00 and
    // fails.
    TimeX copy = *this;
    copy.SetSecs000(T000);
    return copy.Hour == Hour && copy.Minute == Minute && copy.Second == Second;
}

}  // namespace TKestrumFuncs
