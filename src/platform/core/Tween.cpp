// Tween timing: delay, easing, ping-pong cycles, real or game time, and cancellation during the walk.
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Clock.h"

namespace eng {

// The shared path of the three typed calls: each wraps its action in a function of progress, and
// this stores it with a start time read from the clock its options choose. Nothing is applied yet;
// that waits for run(). A negative duration becomes 0, which step() treats as an immediate jump.
TweenId TweenManager::add(const void* owner, float duration, std::function<void(float)> apply,
                          TweenOptions options) {
    TweenId id = nextId_++;
    double now = options.realTime ? clock_.realTime() : clock_.time();
    tweens_.emplace(id, Tween{owner, std::max(duration, 0.f), std::move(options), std::move(apply), now});
    return id;
}

TweenId TweenManager::tweenFloat(const void* owner, float from, float to, float duration,
                                 std::function<void(float)> onUpdate, TweenOptions options) {
    // Progress may overshoot with some easings, and the value then passes its end: from 10 to 20,
    // a p of 1.1 gives 21.
    return add(
        owner, duration,
        [from, to, fn = std::move(onUpdate)](float p) {
            if (fn)
                fn(from + (to - from) * p);
        },
        std::move(options));
}

TweenId TweenManager::tweenColor(const void* owner, Color from, Color to, float duration,
                                 std::function<void(Color)> onUpdate, TweenOptions options) {
    return add(
        owner, duration,
        [from, to, fn = std::move(onUpdate)](float p) {
            if (fn)
                fn(Color::lerp(from, to, p));
        },
        std::move(options));
}

TweenId TweenManager::tweenVec3(const void* owner, Vec3 from, Vec3 to, float duration,
                                std::function<void(Vec3)> onUpdate, TweenOptions options) {
    return add(
        owner, duration,
        [from, to, fn = std::move(onUpdate)](float p) {
            if (fn)
                fn(Vec3::lerp(from, to, p));
        },
        std::move(options));
}

void TweenManager::cancel(TweenId id) {
    auto it = tweens_.find(id);
    if (it != tweens_.end()) {
        // Only marked, because a tween's own action may cancel it, and erasing here would destroy
        // the function being executed. run() erases it after its walk.
        it->second.cancelled = true;
    }
}

void TweenManager::cancelOwner(const void* owner) {
    for (auto& [id, tween] : tweens_) {
        if (tween.owner == owner) {
            tween.cancelled = true;
        }
    }
}

void TweenManager::cancelTarget(const void* target) {
    // Null is the default target, so a null argument would otherwise cancel every tween that named
    // none.
    if (!target) {
        return;
    }
    for (auto& [id, tween] : tweens_) {
        if (tween.options.target == target) {
            tween.cancelled = true;
        }
    }
}

bool TweenManager::isRunning(TweenId id) const {
    auto it = tweens_.find(id);
    return it != tweens_.end() && !it->second.cancelled;
}

size_t TweenManager::runningCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& kv) { return !kv.second.cancelled; });
}

bool TweenManager::finiteRunning() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const auto& kv) {
        return !kv.second.cancelled && kv.second.options.pingPongCycles >= 0;
    });
}

// A target driven by several endless tweens appears once for each of them.
std::vector<const void*> TweenManager::endlessTargets() const {
    std::vector<const void*> targets;
    for (const auto& [id, tween] : tweens_) {
        if (!tween.cancelled && tween.options.pingPongCycles < 0 && tween.options.target != nullptr) {
            targets.push_back(tween.options.target);
        }
    }
    return targets;
}

bool TweenManager::step(Tween& tween) {
    const TweenOptions& o = tween.options;
    double now = o.realTime ? clock_.realTime() : clock_.time();
    double elapsed = now - tween.startTime - o.delay;
    if (elapsed < -1e-6) {  // slack: frame times are sums of 1/60 steps
        return true;
    }
    // The slack can let a slightly negative time through, which floor would turn into leg -1.
    elapsed = std::max(elapsed, 0.0);
    const double d = tween.duration;
    // One leg is one way; a ping-pong cycle is two legs.
    const double legs = o.pingPongCycles < 0 ? -1 : (o.pingPongCycles == 0 ? 1 : 2.0 * o.pingPongCycles);
    // Without a length there is nothing to divide by. One way jumps to the end, a ping-pong to its
    // start; an endless one is applied again on each run until cancelled.
    if (d <= 0) {
        tween.apply(evaluateEase(o.ease, legs == 1 ? 1.f : 0.f));
        return legs < 0;
    }
    double legPos = elapsed / d;
    bool finished = legs >= 0 && legPos >= legs - 1e-9;
    if (finished) {
        legPos = legs;
    }
    // With a duration of 2 s, one cycle and 2.5 s elapsed, legPos is 1.25: leg 1, a quarter done,
    // backward, so t is 0.75.
    double leg = std::floor(legPos);
    double within = legPos - leg;
    if (finished) {
        // End of the last leg: forward legs end at 1, backward legs at 0.
        within = 1;
        leg = legs - 1;
    }
    bool backward = static_cast<int64_t>(leg) % 2 == 1;
    // The way back mirrors the time before easing, so it retraces the curve of the way there.
    float t = static_cast<float>(backward ? 1 - within : within);
    tween.apply(evaluateEase(o.ease, t));
    return !finished;
}

void TweenManager::run() {
    // Walk a snapshot of ids: actions may start or cancel tweens, which only change the map's other nodes.
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    for (auto& [id, tween] : tweens_) {
        ids.push_back(id);
    }
    for (TweenId id : ids) {
        auto it = tweens_.find(id);
        if (it == tweens_.end() || it->second.cancelled) {
            continue;
        }
        if (!step(it->second)) {
            // The action just run may have cancelled this tween, and then onComplete must not be
            // called.
            it = tweens_.find(id);
            if (it != tweens_.end() && !it->second.cancelled) {
                auto done = std::move(it->second.options.onComplete);
                // Marked before the call, so the completion action already sees this tween as not
                // running.
                it->second.cancelled = true;
                if (done) {
                    done();
                }
            }
        }
    }
    // The only place where tweens leave the map, so references held during the walk stay valid.
    std::erase_if(tweens_, [](const auto& kv) { return kv.second.cancelled; });
}

}  // namespace eng
