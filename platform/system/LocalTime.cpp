/*
 * Converts between LocalTime fields and epoch seconds through mktime and localtime_r, both in the
 * process's local time zone.
 */
#include "platform/system/LocalTime.h"

#include <ctime>

namespace platform {

bool localTimeToEpoch(const LocalTime& local, long long& epochSeconds)
{
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // -1 lets mktime decide whether daylight saving applies at that moment.
    fields.tm_isdst = -1;
    fields.tm_wday = -1;  // mktime fills it only on success
    const std::time_t seconds = std::mktime(&fields);
    // A tm_wday still at -1 marks failure; testing the returned -1 alone would reject the real
    // second before 1970.
    if (fields.tm_wday < 0)
        return false;
    epochSeconds = seconds;
    return true;
}

bool epochToLocalTime(long long epochSeconds, LocalTime& local)
{
    const std::time_t seconds = std::time_t(epochSeconds);
    std::tm fields{};
    if (!localtime_r(&seconds, &fields))
        return false;
    // The millisecond is set to 0 because only whole seconds go in.
    local = {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
             fields.tm_hour, fields.tm_min, fields.tm_sec, 0};
    return true;
}

}  // namespace platform
