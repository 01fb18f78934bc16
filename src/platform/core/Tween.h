// Tweens: a value moved from a start to an end over a duration with an easing, owned by a component.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Easing.h"
#include "platform/core/Vec.h"

namespace eng {

class FrameClock;

using TweenId = int64_t;  // 0 is never a live tween

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0;                   // seconds before the tween starts moving
    int pingPongCycles = 0;            // 0: once; n: n cycles there and back; -1: there and back for ever
    bool realTime = false;             // runs on unscaled time (keeps going while the game is paused)
    std::function<void()> onComplete;  // once, after the final update; never for an endless ping-pong
    const void* target = nullptr;      // the object the tween changes; destroying it cancels the tween
};

class TweenManager {
public:
    explicit TweenManager(const FrameClock& clock) : clock_(clock) {}

    // The update action gets the eased value every frame, the first time on the frame after the start.
    TweenId tweenFloat(const void* owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate, TweenOptions options = {});
    TweenId tweenColor(const void* owner, Color from, Color to, float duration,
                       std::function<void(Color)> onUpdate, TweenOptions options = {});
    TweenId tweenVec3(const void* owner, Vec3 from, Vec3 to, float duration,
                      std::function<void(Vec3)> onUpdate, TweenOptions options = {});

    // Cancelling an unknown or finished handle does nothing. No action of a cancelled tween runs again.
    void cancel(TweenId id);
    void cancelOwner(const void* owner);
    void cancelTarget(const void* target);
    bool isRunning(TweenId id) const;
    size_t runningCount() const;
    // A tween that ends (or waits to start) is running: something is on its way somewhere.
    bool finiteRunning() const;
    // The targets of the endless ping-pongs that run: ambient motion that goes on while nothing happens.
    std::vector<const void*> endlessTargets() const;

    void run();

private:
    struct Tween {
        const void* owner;
        float duration;
        TweenOptions options;
        std::function<void(float)> apply;  // gets the eased progress (0..1, may overshoot)
        double startTime;
        bool cancelled = false;
    };

    TweenId add(const void* owner, float duration, std::function<void(float)> apply, TweenOptions options);
    bool step(Tween& tween);  // false when finished

    const FrameClock& clock_;
    std::map<TweenId, Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace eng
