// Skeleton posing and cross-fades.
#include "platform/render/SkeletonAnimation.h"

#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {

// Builds a tree of sprite nodes from skeleton data and moves it every frame. Nodes are made once,
// on first need, by `ensureBuilt`; `fadeIn` then puts a clip on a layer, `update` advances the
// layers' times, and `pose` samples them and writes the result into the nodes. `parts_` runs
// parallel to the data's part list, so one index serves both. Copying takes over the settings and
// the tint but no nodes or playing layers, so a copy builds its own parts and starts with nothing
// playing.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Cloneable<SkeletonAnimation>(other),
      skeleton(other.skeleton),
      unitsPerPixel(other.unitsPerPixel),
      sortingOrder(other.sortingOrder),
      startAnimation(other.startAnimation),
      startRounds(other.startRounds),
      screenSpace(other.screenSpace),
      color_(other.color_) {}

void SkeletonAnimation::ensureBuilt() {
    // `data_` doubles as the built flag, so changing `skeleton`, `unitsPerPixel` or `sortingOrder`
    // after this point has no effect on the parts.
    if (data_) {
        return;
    }
    data_ = SkeletonData::load(skeleton);
    root_ = &node().createChild("Skeleton");
    root_->setLocalScale({unitsPerPixel, unitsPerPixel, 1});
    for (const SkeletonPart& part : data_->parts) {
        // A parent must come before its children in the data, because its node is looked up among
        // those already made.
        Node& parent = part.parent < 0 ? *root_ : *parts_[part.parent];
        Node& n = parent.createChild(part.name);
        auto& sprite = n.addComponent<Sprite>();
        sprite.picture = part.picture;
        sprite.size = part.size;
        // The data's pivot is in pixels, the sprite's a fraction of its size: 16 of 64 becomes
        // 0.25. A part without size gets the middle, which avoids dividing by zero.
        sprite.pivot = {part.size.x > 0 ? part.pivot.x / part.size.x : 0.5f,
                        part.size.y > 0 ? part.pivot.y / part.size.y : 0.5f};
        sprite.sortingOrder = sortingOrder + part.z;
        parts_.push_back(&n);
    }
    // No clip may be playing yet; this puts the parts in their rest pose.
    pose();
}

Node* SkeletonAnimation::partNode(const std::string& part) const {
    if (!data_) {
        return nullptr;
    }
    int i = data_->partIndex(part);
    return i < 0 ? nullptr : parts_[i];
}

bool SkeletonAnimation::hasAnimation(const std::string& animation) const {
    // Before the build the data is only looked into, so asking creates no nodes.
    auto data = data_ ? data_ : SkeletonData::load(skeleton);
    return data->clip(animation) != nullptr;
}

bool SkeletonAnimation::fadeIn(const std::string& animation, float fadeSeconds, int loop, int layer) {
    ensureBuilt();
    const SkeletonClip* clip = data_->clip(animation);
    if (!clip || layer < 0) {
        return false;
    }
    if (static_cast<size_t>(layer) >= layers_.size()) {
        layers_.resize(layer + 1);
    }
    Layer& l = layers_[layer];
    // A layer keeps one outgoing animation; fading in during a fade drops the older one.
    l.previous = l.current;
    l.current = {clip, 0, loop < 0 ? clip->loop : loop == 1};
    l.fadeDuration = std::max(fadeSeconds, 0.f);
    l.fade = 0;
    return true;
}

bool SkeletonAnimation::fadeInTimes(const std::string& animation, float fadeSeconds, int times, int layer) {
    if (times < 1 || !fadeIn(animation, fadeSeconds, 1, layer)) {
        return false;
    }
    Playing& p = layers_[layer].current;
    // Three rounds of a 0.8 s clip end at 2.4 s. This is set after `fadeIn`, which resets `end` to
    // 0.
    p.end = static_cast<float>(times) * p.clip->duration;
    return true;
}

const std::string& SkeletonAnimation::currentAnimation(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !layers_[layer].current.clip) {
        return none;
    }
    return layers_[layer].current.clip->name;
}

bool SkeletonAnimation::isComplete(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        return true;
    }
    const Playing& p = layers_[layer].current;
    // An empty layer counts as complete; an endless loop never does.
    return !p.clip || (!p.loop && p.time >= p.clip->duration) || (p.end > 0 && p.time >= p.end);
}

void SkeletonAnimation::start() {
    ensureBuilt();
    // An animation already put on layer 0 before the start is kept.
    if (!startAnimation.empty() && currentAnimation().empty()) {
        if (startRounds > 0) {
            fadeInTimes(startAnimation, 0, startRounds);
        } else {
            fadeIn(startAnimation, 0);
        }
    }
}

float SkeletonAnimation::clipTime(const Playing& p) const {
    if (!p.clip || p.clip->duration <= 0) {
        return 0;
    }
    // At 2.5 s a looping 1 s clip shows 0.5 s. Once `end` is reached the time is clamped instead,
    // since the remainder at exactly 3 s would be 0 and show the first pose, not the last.
    if (p.loop && !(p.end > 0 && p.time >= p.end)) {
        return std::fmod(p.time, p.clip->duration);
    }
    return std::min(p.time, p.clip->duration);
}

void SkeletonAnimation::update() {
    ensureBuilt();
    float dt = static_cast<float>(engine().clock().deltaTime());
    for (Layer& l : layers_) {
        l.current.time += dt;
        if (l.previous.clip) {
            l.previous.time += dt;
            l.fade += dt;
            if (l.fade >= l.fadeDuration) {
                l.previous = {};
            }
        }
    }
    pose();
    if (idlingForEver()) {
        engine().markAmbient(&node());
    }
}

bool SkeletonAnimation::idlingForEver() const {
    bool playing = false;
    for (const Layer& l : layers_) {
        if (l.previous.clip != nullptr ||
            (l.current.clip != nullptr && (!l.current.loop || l.current.end > 0))) {
            return false;  // a fade, or an animation that ends
        }
        playing = playing || l.current.clip != nullptr;
    }
    return playing;
}

void SkeletonAnimation::pose() {
    const size_t n = parts_.size();
    // Channel values per part, starting neutral; each layer's tracks overwrite the channels they key.
    std::vector<std::array<float, kChannelCount>> values(n);
    for (auto& v : values) {
        for (int c = 0; c < kChannelCount; ++c)
            v[c] = neutralValue(static_cast<SkeletonChannel>(c));
    }
    // Each layer replaces the channels its animations key. While fading, a channel keyed by only one of
    // the two animations blends between that one and what lies below, so nothing pops at the fade's end.
    using Values = std::vector<std::array<float, kChannelCount>>;
    using Keyed = std::vector<std::array<bool, kChannelCount>>;
    auto sampleClip = [&](const Playing& p, Values& out, Keyed& keyed) {
        if (!p.clip) {
            return;
        }
        float t = clipTime(p);
        for (const SkeletonTrack& track : p.clip->tracks) {
            for (int c = 0; c < kChannelCount; ++c) {
                if (!track.channels[c].empty()) {
                    out[track.part][c] = sampleChannel(track, static_cast<SkeletonChannel>(c), t);
                    keyed[track.part][c] = true;
                }
            }
        }
    };
    for (const Layer& l : layers_) {
        // Both sides start from the result of the layers below, so a channel that one clip doesn't
        // key blends with that.
        Values cur = values, prev = values;
        Keyed curKeyed(n), prevKeyed(n);
        sampleClip(l.current, cur, curKeyed);
        // Without a fade time the new clip counts fully at once, and nothing is divided by zero.
        bool fading = l.previous.clip && l.fadeDuration > 0;
        float w = fading ? std::min(1.f, l.fade / l.fadeDuration) : 1.f;
        if (fading) {
            sampleClip(l.previous, prev, prevKeyed);
        }
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < kChannelCount; ++c) {
                if (curKeyed[i][c] || prevKeyed[i][c]) {
                    // With 0.1 s of a 0.4 s fade gone, `w` is 0.25: a channel going from 0 to 8
                    // stands at 2.
                    values[i][c] = prev[i][c] + (cur[i][c] - prev[i][c]) * w;
                }
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const SkeletonPart& part = data_->parts[i];
        const auto& v = values[i];
        const float up = screenSpace ? -1.0f : 1.0f;  // a canvas's y runs down the screen
        // Offsets and turns add to the rest pose, while scales multiply it.
        parts_[i]->setLocalPosition({part.position.x + v[kX], up * (part.position.y + v[kY]), 0});
        parts_[i]->setLocalEulerAngles({0, 0, part.rotation + v[kRot]});
        parts_[i]->setLocalScale({part.scale.x * v[kScaleX], part.scale.y * v[kScaleY], 1});
        if (auto* sprite = parts_[i]->getComponent<Sprite>()) {
            // Rewritten on every pose, so a new tint shows from the next one.
            sprite->color = color_.withAlpha(color_.a * v[kAlpha]);
        }
    }
}

}  // namespace eng
