// Animator playback.
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {
namespace {

// Plays one named state at a time by writing sampled key values straight into the target nodes.
// play() and setInteger() choose the state and restart its clock, update() advances that clock and
// turns it into a time within the state, and apply() samples each track there and sets the
// property. The current state is held by name and looked up again on each use, so a renamed or
// removed state simply stops playing.
Vec3 sample(const std::vector<AnimatorKey>& keys, float t) {
    if (keys.empty()) {
        return {};
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const AnimatorKey& a = keys[i - 1];
            const AnimatorKey& b = keys[i];
            float span = b.time - a.time;
            // With sorted keys t is already past a.time here. Keys at 1 s and 3 s with t = 1.5
            // give a quarter of the way from a to b. Two keys at the same time make a jump: the
            // first holds at that instant, the second just after it.
            return span <= 0 ? b.value : Vec3::lerp(a.value, b.value, (t - a.time) / span);
        }
    }
    return keys.back().value;
}

}  // namespace

const AnimatorState* Animator::find(const std::string& name) const {
    for (const auto& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// An explicit duration wins even when the keys run longer. Otherwise tracks ending at 1.5 s and 2
// s give 2, and a state without keys gives 0. Reading only the last key relies on the keys being
// sorted.
float Animator::length(const AnimatorState& state) const {
    if (state.duration > 0) {
        return state.duration;
    }
    float end = 0;
    for (const auto& track : state.tracks) {
        if (!track.keys.empty()) {
            end = std::max(end, track.keys.back().time);
        }
    }
    return end;
}

void Animator::play(const std::string& stateName) {
    const AnimatorState* state = find(stateName);
    if (!state) {
        Log::warning("animator on \"", node().name(), "\" has no state \"", stateName, "\"");
        return;
    }
    current_ = stateName;
    time_ = 0;
    // The first pose is set at once, so the nodes do not keep the old state's pose until the next
    // update().
    apply(*state, 0);
}

void Animator::setInteger(const std::string& parameter, int value) {
    integers_[parameter] = value;
    for (const auto& s : states) {
        if (s.parameter == parameter && s.value == value) {
            // The search ends at the first match even when that state is already current, so
            // setting the same value again does not restart it.
            if (s.name != current_) {
                play(s.name);
            }
            return;
        }
    }
}

int Animator::getInteger(const std::string& parameter) const {
    auto it = integers_.find(parameter);
    return it == integers_.end() ? 0 : it->second;
}

bool Animator::finished() const {
    const AnimatorState* state = find(current_);
    return !state || (!state->loop && time_ >= length(*state));
}

void Animator::start() {
    // A state chosen before start() ran is kept instead of being replaced by the default.
    if (current_.empty() && !defaultState.empty()) {
        play(defaultState);
    }
}

void Animator::update() {
    const AnimatorState* state = find(current_);
    if (!state) {
        return;
    }
    time_ += static_cast<float>(engine().clock().deltaTime()) * speed;
    float len = length(*state);
    float t = time_;
    if (state->loop && len > 0) {
        // Only the local t wraps: with a length of 2 s, a clock at 5 s samples at 1 s. time_
        // itself runs on, and finished() compares it with the length.
        t = std::fmod(time_, len);
    } else {
        t = std::min(time_, len);
    }
    apply(*state, t);
}

void Animator::apply(const AnimatorState& state, float t) {
    for (const auto& track : state.tracks) {
        Node* target = track.path.empty() ? &node() : node().find(track.path);
        // A track without keys is skipped because sample() would return zeros for it, which would
        // move the node to its parent's origin or scale it to nothing.
        if (!target || track.keys.empty()) {
            continue;
        }
        Vec3 v = sample(track.keys, t);
        switch (track.property) {
            case AnimatedProperty::Position:
                target->setLocalPosition(v);
                break;
            case AnimatedProperty::Scale:
                target->setLocalScale(v);
                break;
            case AnimatedProperty::Rotation:
                target->setLocalEulerAngles(v);
                break;
            case AnimatedProperty::Alpha:
                if (auto* sprite = target->getComponent<Sprite>()) {
                    sprite->color.a = v.x;
                }
                if (auto* label = target->getComponent<Label>()) {
                    label->color.a = v.x;
                }
                break;
        }
    }
}

}  // namespace eng
