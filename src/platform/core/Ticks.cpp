// Calendar arithmetic for tick counts (days-from-civil, valid for the whole Gregorian range).
#include "platform/core/Ticks.h"

#include <cmath>

namespace eng::Ticks {
namespace {

// Days since 0001-01-01 for a Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. 0001-01-01 becomes year 0, day 306, and the final
    // subtraction gives 0.
    y -= m <= 2;
    // Division truncates toward zero; the shift by 399 makes it round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince0000_03_01 = era * 146097 + doe;
    // 0001-01-01 is 306 days after 0000-03-01.
    return daysSince0000_03_01 - 306;
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Taking out the leap days first keeps 29 February in its own year: doe 1460 gives 1459 / 365
    // = 3, leaving doy 365, which decodes to day 29 of month 2.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

int64_t fromDateTime(const DateTime& dt) {
    return daysFromCivil(dt.year, dt.month, dt.day) * perDay + dt.hour * perHour + dt.minute * perMinute +
           dt.second * perSecond + dt.millisecond * perMillisecond;
}

DateTime toDateTime(int64_t ticks) {
    int64_t days = ticks / perDay;
    int64_t rest = ticks % perDay;
    // A negative count borrows a day: -1 tick becomes day -1 with perDay - 1 left over.
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    DateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / perHour);
    rest %= perHour;
    dt.minute = static_cast<int>(rest / perMinute);
    rest %= perMinute;
    dt.second = static_cast<int>(rest / perSecond);
    rest %= perSecond;
    // Ticks below a millisecond are dropped here.
    dt.millisecond = static_cast<int>(rest / perMillisecond);
    return dt;
}

int64_t fromSeconds(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * perSecond));
}

double toSeconds(int64_t ticks) {
    return static_cast<double>(ticks) / perSecond;
}

}  // namespace eng::Ticks
