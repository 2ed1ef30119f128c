#pragma once
// A date and a time of day joined into one signed 64-bit stamp of seconds:
// day number x 86400 + seconds of the day (0001-01-01 00:00:00 is 86400).
#include "base/files/DateX.h"
#include "base/files/TimeX.h"

#include <cstdint>

namespace TKestrumFuncs {

class DateTimeX : public DateX, public TimeX {
public:
    // The local date and time, read from the installed clock at once.
    DateTimeX();

    void Assign(std::int64_t stamp);
    void Assign(TDateTime value);
    // Both copied as they are.
    void Assign(const DateX& date, const TimeX& time);
    void Assign(int year, int month, int day, int hour, int minute, int second);

    std::int64_t fGetTStamp() const;
    // Truncating division by 86400.
    void fSetTStamp(std::int64_t stamp);
    // The value survives the trip to its stamp and back (an hour of 24 or
    // more, an impossible date, or a stamp before 0001-01-01 fails).
    bool fIsValid() const;
    // Sets the machine's local clock (platform/system/SystemClock.h) to this value;
    // false, touching nothing, when the value is invalid. A refused or failed
    // setting of the clock is not reported.
    bool SetToSystem() const;
};

}  // namespace TKestrumFuncs
