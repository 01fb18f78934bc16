// The real clock and the week arithmetic of the weekly leaderboard.
#include "Clock.h"

#include <chrono>

namespace dcserver {

namespace {
constexpr int64_t kSecondsPerWeek = 7 * 24 * 3600;
constexpr int64_t kFirstMonday = 4 * 24 * 3600;  // 1970-01-01 was a Thursday
}  // namespace

int64_t SystemClock::nowUnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::steadyMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::unixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t weekIndex(int64_t unixSeconds) {
    int64_t since = unixSeconds - kFirstMonday;
    int64_t week = since / kSecondsPerWeek;
    if (since % kSecondsPerWeek < 0) {
        --week;  // round towards minus infinity for times before the first Monday
    }
    return week;
}

int64_t weekStart(int64_t week) {
    return kFirstMonday + week * kSecondsPerWeek;
}

}  // namespace dcserver
