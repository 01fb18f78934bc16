// The score pace shared by the storages.
#include "Storage.h"

#include <algorithm>

namespace dcserver {

// A stored time in the past is raised to now, so idle time saves up no more than one burst. At
// 1000 ms a point and a burst of 10, 4 points lead to now + 4000; 7 more would reach now + 11000
// and are refused.
ScoreDue nextScoreDue(int64_t dueMillis, int64_t nowUnixSeconds, int64_t points, const ScorePace& pace) {
    if (pace.millisPerPoint <= 0 || points <= 0)
        return {true, dueMillis};
    const int64_t now = nowUnixSeconds * 1000;
    const int64_t burst = pace.burstPoints * pace.millisPerPoint;
    const int64_t from = std::clamp(dueMillis, now, now + burst);
    const int64_t next = from + points * pace.millisPerPoint;
    if (next - now > burst)
        return {false, from};
    return {true, next};
}

int64_t newAccountScoreDue(int64_t nowUnixSeconds, const ScorePace& pace) {
    if (pace.millisPerPoint <= 0)
        return 0;
    const int64_t earnLater = std::max<int64_t>(0, pace.burstPoints - pace.newAccountPoints);
    return nowUnixSeconds * 1000 + earnLater * pace.millisPerPoint;
}

}  // namespace dcserver
