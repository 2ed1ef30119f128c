#pragma once
// A local calendar date and time of day, as the clock and the file system
// report them and take them.
namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Seconds since 1970-01-01 00:00 UTC of the local time (normalised as
// mktime does); false when the system cannot represent it.
bool localTimeToEpoch(const LocalTime& local, long long& epochSeconds);

// The local time at the given seconds since 1970 (millisecond 0); false when
// the system cannot represent it.
bool epochToLocalTime(long long epochSeconds, LocalTime& local);

}  // namespace platform
