// An animator: named states made of keyframed tracks on child nodes (position, scale, rotation, alpha),
// chosen by name or by integer parameters. Used for camera moves and scripted overlays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

enum class AnimatedProperty { Position, Scale, Rotation, Alpha };

struct AnimatorKey {
    float time;  // seconds from the state's start
    Vec3 value;  // Alpha uses x
};

struct AnimatorTrack {
    std::string path;  // child path from the animator's node ("" for the node itself)
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimatorKey> keys;  // sorted by time; linear between keys, held after the last
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorTrack> tracks;
    bool loop = false;
    // Entered when this integer parameter takes this value (empty parameter: only by play()).
    std::string parameter;
    int value = 0;
    // Seconds; 0 means the end of the longest track.
    float duration = 0;
};

class Animator : public Cloneable<Animator> {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // entered on start when not empty
    float speed = 1;

    // Starts a state from its beginning; an unknown name is logged and ignored.
    void play(const std::string& stateName);
    // Sets an integer parameter; the first state that asks for this value is entered (if not current).
    void setInteger(const std::string& parameter, int value);
    int getInteger(const std::string& parameter) const;
    const std::string& currentState() const { return current_; }
    // True once a non-looping state has reached its end.
    bool finished() const;

    void start() override;
    void update() override;

private:
    const AnimatorState* find(const std::string& name) const;
    float length(const AnimatorState& state) const;
    void apply(const AnimatorState& state, float t);

    std::map<std::string, int> integers_;
    std::string current_;
    float time_ = 0;
};

}  // namespace eng
