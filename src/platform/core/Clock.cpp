// Frame clock and wall clocks.
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/Ticks.h"

namespace eng {

// Moves time forward by the step given for each frame: the frame clock sums a scaled and a real
// total and treats a negative step as zero, and the manual wall clock adds whole ticks. The system
// wall clock takes no steps and reads the local time at each call.
void FrameClock::advance(double realDelta) {
    if (realDelta < 0) {
        realDelta = 0;
    }
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    realTime_ += realDelta;
    time_ += deltaTime_;
    ++frameCount_;
}

int64_t SystemWallClock::nowTicks() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    // The calendar fields stop at whole seconds, so the microseconds within the second are added
    // at ten ticks each: 250,000 of them add 2,500,000 ticks.
    auto sub = duration_cast<microseconds>(now.time_since_epoch()) % 1'000'000;
    return Ticks::fromDateTime(dt) + sub.count() * 10;
}

void ManualWallClock::advance(double realSeconds) {
    if (!follow_) {
        return;
    }
    // Keep the fractional ticks so that many small frames add up exactly.
    double ticks = realSeconds * Ticks::perSecond + carry_;
    // With 2.6 ticks a frame, the first adds 2 and carries 0.6, the next has 3.2, adds 3 and
    // carries 0.2.
    double whole = std::floor(ticks);
    carry_ = ticks - whole;
    ticks_ += static_cast<int64_t>(whole);
}

void ManualWallClock::jumpSeconds(double seconds) {
    ticks_ += Ticks::fromSeconds(seconds);
}

}  // namespace eng
