#pragma once
// The machine's local clock: reading it, and setting it as the runtime's
// settime and setdate do. Tests install a clock of their own, so that no
// test ever reads a midnight race or sets the machine's clock.
#include "platform/system/LocalTime.h"

namespace platform {

class SystemClock {
public:
    virtual ~SystemClock() = default;

    virtual LocalTime now() const = 0;
    // Sets the time of day, keeping the date; false when refused or failed.
    virtual bool setTimeOfDay(int hour, int minute, int second, int hundredths) = 0;
    // Sets the date, keeping the time of day; false when refused or failed.
    virtual bool setDate(int year, int month, int day) = 0;
};

// The installed clock, by default the real one. The real clock's setters
// refuse unless the process is opted in (SystemControlOptIn.h).
SystemClock& systemClock();

// Installs a clock (not owned); nullptr restores the real one. Not for use
// while another thread reads the clock.
void setSystemClock(SystemClock* clock);

}  // namespace platform
