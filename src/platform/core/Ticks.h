// Points in time as 64-bit tick counts: 100-nanosecond intervals since 0001-01-01 00:00 local time.
#pragma once

#include <cstdint>

namespace eng {

struct DateTime {
    int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTime&) const = default;
};

namespace Ticks {

inline constexpr int64_t perMillisecond = 10'000;
inline constexpr int64_t perSecond = 10'000'000;
inline constexpr int64_t perMinute = 60 * perSecond;
inline constexpr int64_t perHour = 60 * perMinute;
inline constexpr int64_t perDay = 24 * perHour;

// Proleptic Gregorian calendar, years 1..9999. Out-of-range fields are not normalised.
int64_t fromDateTime(const DateTime& dt);
DateTime toDateTime(int64_t ticks);
int64_t fromSeconds(double seconds);
double toSeconds(int64_t ticks);

}  // namespace Ticks
}  // namespace eng
