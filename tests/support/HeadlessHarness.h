// Runs the real engine headless (null renderer, silent audio) on virtual time in fixed 1/60 s frames,
// with seeded randomness, a settable local wall clock and a private temporary data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/Ticks.h"
#include "platform/core/Vec.h"
#include "platform/scene/Engine.h"

namespace dc::test {

class HeadlessHarness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Seeds eng::Random, installs a wall clock at 2026-01-01 12:00 that moves with the frames, points
    // the data folder at a fresh temporary folder, makes the device's preferred language Persian and
    // opens an empty scene named "test".
    explicit HeadlessHarness(uint64_t seed = 1);
    ~HeadlessHarness();

    eng::Engine& engine() { return *engine_; }
    eng::SilentAudioBackend& audio() { return *audio_; }
    eng::ManualWallClock& wallClock() { return *wallClock_; }
    eng::Node& root();  // the active scene's root

    void advanceFrames(int frames);
    // Whole frames until at least `seconds` of virtual time have passed.
    void advance(double seconds);
    // Frames until the predicate holds (checked after each frame); false if `limitSeconds` ran out first.
    bool advanceUntil(const std::function<bool()>& predicate, double limitSeconds);
    // A finger (pointer 1) pressed at `from`, moved to `to` over `frames` frames, then lifted; a frame
    // runs after the press, each move and the lift.
    void drag(eng::Vec2 from, eng::Vec2 to, int frames);

    void setWallClock(const eng::DateTime& local) { wallClock_->set(eng::Ticks::fromDateTime(local)); }
    void setWallTicks(int64_t ticks) { wallClock_->set(ticks); }
    const std::string& dataFolder() const { return dataFolder_; }

    // Registers a scene and makes it active now (runs one frame).
    void loadScene(const std::string& name, std::function<void(eng::Scene&)> builder);

private:
    std::unique_ptr<eng::Engine> engine_;
    eng::SilentAudioBackend* audio_ = nullptr;
    eng::ManualWallClock* wallClock_ = nullptr;
    std::string dataFolder_;
};

}  // namespace dc::test
