#pragma once
// A time of day with its seconds since midnight, computed in integers.
// Hours are not bounded by 24 here.
#include "platform/system/TDateTime.h"

#include <cstdint>

namespace TKestrumFuncs {

class TimeX {
public:
    std::int32_t Hour;
    std::int32_t Minute;
    std::int32_t Second;
    // Seconds since midnight.
    std::int32_t T000;

    // The local time of day, from the installed clock.
    TimeX();

    // Milliseconds are dropped.
    void Assign(TDateTime value);
    void Assign(int hour, int minute, int second);
    void SetSecs000(long n);
    void TimeToT000();
    void T000ToTime();
    // The time survives the trip to its seconds and back.
    bool _isValid() const;
};

}  // namespace TKestrumFuncs
