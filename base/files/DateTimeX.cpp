/*
 * The two bases are joined through the stamp. fGetTStamp combines the day number and the seconds
 * of the day, and fSetTStamp splits a stamp back into them. fIsValid tests a value by that same
 * round trip. SetToSystem writes the value to the platform clock only after that test passes.
 */
#include "base/files/DateTimeX.h"

#include "platform/system/SystemClock.h"

namespace TKestrumFuncs {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

}  // namespace

DateTimeX::DateTimeX()
{
    Assign(TDateTime::CurrentDateTime());
}

void DateTimeX::Assign(std::int64_t stamp)
{
    fSetTStamp(stamp);
}

void DateTimeX::Assign(TDateTime value)
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    value.DecodeDate(&year, &month, &day);
    value.DecodeTime(&hour, &minute, &second, &millisecond);
    // The milliseconds are decoded but not kept.
    Assign(year, month, day, hour, minute, second);
}

void DateTimeX::Assign(const DateX& date, const TimeX& time)
{
    static_cast<DateX&>(*this) = date;
    static_cast<TimeX&>(*this) = time;
}

void DateTimeX::Assign(int year, int month, int day, int hour, int minute, int second)
{
    DateX::Assign(year, month, day);
    TimeX::Assign(hour, minute, second);
}

std::int64_t DateTimeX::fGetTStamp() const
{
    return std::int64_t(Y111) * SecondsPerDay + T000;
}

void DateTimeX::fSetTStamp(std::int64_t stamp)
{
    // Division truncates toward zero: a stamp of -1 gives day 0 and -1 seconds.
    SetD111(long(stamp / SecondsPerDay));
    SetSecs000(long(stamp % SecondsPerDay));
}

bool DateTimeX::fIsValid() const
{
    DateTimeX copy = *this;
    copy.fSetTStamp(fGetTStamp());
    return copy.Y111 >= 1 && copy.Year == Year && copy.Month == Month && copy.Day == Day && copy.Hour == Hour &&
           copy.Minute == Minute && copy.Second == Second;
}

bool DateTimeX::SetToSystem() const
{
    if (!fIsValid())
        return false;
    platform::SystemClock& clock = platform::systemClock();
    // The time is set twice, once before the date with the seconds at zero and again after it with
    // the full seconds.
    clock.setTimeOfDay(Hour, Minute, 0, 0);
    clock.setDate(Year, Month, Day);
    clock.setTimeOfDay(Hour, Minute, Second, 0);
    return true;
}

}  // namespace TKestrumFuncs
