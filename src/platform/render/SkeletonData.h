// A 2D skeleton defined as data (assets/anim/<name>.skel.json): parts with pictures and a rest pose,
// and named animations of keyframed part offsets. Loaded once per name and shared.
//
// Units are the skeleton's own pixels, x right, y up, rotations in degrees counter-clockwise. A part's
// "pivot" is in its picture's pixels from the top-left; "position" places the pivot in the parent part.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec.h"

namespace eng {

struct SkeletonPart {
    std::string name;
    int parent = -1;  // index into parts, -1 for the root's children
    std::string picture;
    Vec2 pivot, position, scale{1, 1}, size{1, 1};
    float rotation = 0;
    int z = 0;
};

// Offsets of a part at one moment, added to (rotation, x, y) or multiplied with (sx, sy, alpha) its rest
// pose.
enum SkeletonChannel { kRot = 0, kX, kY, kScaleX, kScaleY, kAlpha, kChannelCount };

struct SkeletonTrack {
    int part = -1;
    // Per channel, (time, value) keys sorted by time; empty means the channel keeps its neutral value.
    std::array<std::vector<std::pair<float, float>>, kChannelCount> channels;
};

struct SkeletonClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<SkeletonTrack> tracks;
};

struct SkeletonData {
    std::string name;
    std::vector<SkeletonPart> parts;
    std::map<std::string, SkeletonClip> clips;

    const SkeletonClip* clip(const std::string& clipName) const;
    int partIndex(const std::string& partName) const;

    // Parses the JSON text; throws std::runtime_error naming the problem for malformed data.
    static SkeletonData parse(const std::string& json);
    // Loads "anim/<name>.skel.json" from the assets once; a missing or malformed file is a warning in the
    // log and an empty skeleton (no parts, no clips), never a crash.
    static std::shared_ptr<const SkeletonData> load(const std::string& name);
};

// Neutral value of a channel: 0 for offsets, 1 for multipliers.
float neutralValue(SkeletonChannel channel);
// The value of one channel of a track at time t (linear between keys, held outside them).
float sampleChannel(const SkeletonTrack& track, SkeletonChannel channel, float t);

}  // namespace eng
