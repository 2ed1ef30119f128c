/*
 * Reads the real-time clock as LocalTime and sets it. Each setter starts from the current local
 * time and replaces either the time of day or the date. It then converts the result back to epoch
 * seconds and sets CLOCK_REALTIME, but only when the process is opted in. A file-level real clock
 * sits behind an installed-service holder used by systemClock() and setSystemClock().
 */
#include "platform/system/SystemClock.h"

#include "platform/system/InstalledService.h"
#include "platform/system/SystemControlOptIn.h"

#include <ctime>

namespace platform {

namespace {

class RealClock final : public SystemClock {
public:
    LocalTime now() const override
    {
        timespec current{};
        ::clock_gettime(CLOCK_REALTIME, &current);
        LocalTime local;
        epochToLocalTime(current.tv_sec, local);
        local.millisecond = int(current.tv_nsec / 1000000);
        return local;
    }

    bool setTimeOfDay(int hour, int minute, int second, int hundredths) override
    {
        LocalTime target = now();
        target.hour = hour;
        target.minute = minute;
        target.second = second;
        // Hundredths become milliseconds: 45 hundredths gives 450 ms, which setTo turns into
        // 450000000 ns.
        return setTo(target, hundredths * 10);
    }

    bool setDate(int year, int month, int day) override
    {
        LocalTime target = now();
        target.year = year;
        target.month = month;
        target.day = day;
        // The current millisecond is kept, so changing the date does not move the time within the
        // second.
        return setTo(target, target.millisecond);
    }

private:
    static bool setTo(const LocalTime& target, int millisecond)
    {
        long long seconds = 0;
        if (!systemControlOptedIn() || !localTimeToEpoch(target, seconds))
            return false;
        const timespec value{std::time_t(seconds), long(millisecond) * 1000000};
        return ::clock_settime(CLOCK_REALTIME, &value) == 0;
    }
};

RealClock realClock;
InstalledService<SystemClock> installedService(realClock);

}  // namespace

SystemClock& systemClock()
{
    return installedService.get();
}

void setSystemClock(SystemClock* clock)
{
    installedService.install(clock);
}

}  // namespace platform
