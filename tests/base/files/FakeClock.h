#pragma once
// A clock that tests install in place of the machine's: it reads a fixed
// local time and records every setting instead of applying it.
#include "platform/system/SystemClock.h"

#include <string>
#include <vector>

class FakeClock final : public platform::SystemClock {
public:
    explicit FakeClock(platform::LocalTime time) : time_(time) { platform::setSystemClock(this); }
    ~FakeClock() override { platform::setSystemClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    platform::LocalTime now() const override { return time_; }

    bool setTimeOfDay(int hour, int minute, int second, int hundredths) override
    {
        settings.push_back("time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                           std::to_string(second) + "." + std::to_string(hundredths));
        return true;
    }

    bool setDate(int year, int month, int day) override
    {
        settings.push_back("date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                           std::to_string(day));
        return true;
    }

    std::vector<std::string> settings;

private:
    platform::LocalTime time_;
};
