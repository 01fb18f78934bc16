// The frame clock (game time with a time scale, and unscaled real time) and the local wall clock.
#pragma once

#include <cstdint>

namespace eng {

// Advanced once per frame by the engine. All durations are seconds.
class FrameClock {
public:
    // Starts a new frame that lasted realDelta seconds of real time.
    void advance(double realDelta);

    double deltaTime() const { return deltaTime_; }  // scaled by timeScale
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }          // game time since start, scaled
    double realTime() const { return realTime_; }  // real time since start, unscaled
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }

private:
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, realTime_ = 0, timeScale_ = 1;
    uint64_t frameCount_ = 0;
};

// The device's local date and time as ticks (see Ticks.h). Tests install a ManualWallClock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t nowTicks() const = 0;
    // Called by the engine each frame with the real time that passed; a real clock ignores it.
    virtual void advance(double /*realSeconds*/) {}
};

class SystemWallClock : public WallClock {
public:
    int64_t nowTicks() const override;
};

// A wall clock that moves only with the frames (when following) and when set.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(int64_t ticks = 0, bool followFrames = true)
        : ticks_(ticks), follow_(followFrames) {}
    int64_t nowTicks() const override { return ticks_; }
    void advance(double realSeconds) override;
    void set(int64_t ticks) { ticks_ = ticks; }
    void jumpSeconds(double seconds);

private:
    int64_t ticks_;
    bool follow_;
    double carry_ = 0;
};

}  // namespace eng
