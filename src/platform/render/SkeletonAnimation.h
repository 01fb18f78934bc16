// Plays a 2D skeleton on a node: builds one child node with a Sprite per part, and each frame poses the
// parts from the animations playing on each layer, cross-fading when a new one is faded in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/SkeletonData.h"
#include "platform/scene/Component.h"

namespace eng {

class Node;

class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
public:
    std::string skeleton;         // the file assets/anim/<skeleton>.skel.json
    float unitsPerPixel = 0.01f;  // scale from the skeleton's pixels to the node's units
    int sortingOrder = 0;         // the parts draw at sortingOrder + their z
    std::string startAnimation;   // faded in (looping as the data says) on start, when not empty
    int startRounds = 0;          // > 0: a looping start animation runs this many rounds, then holds
    // Skeleton data has y up, like the battlefield; under a Canvas y points down the screen, so a
    // skeleton shown there mirrors its parts' heights to stand the right way up (turns already show
    // anticlockwise on both).
    bool screenSpace = false;

    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // Blends from whatever plays on the layer to the named animation over fadeSeconds, replacing it.
    // loop: 1 loops, 0 plays once and holds the last pose, -1 uses the animation's own setting.
    // Returns false (and changes nothing) for an unknown animation.
    bool fadeIn(const std::string& animation, float fadeSeconds, int loop = -1, int layer = 0);
    // Like a looping fade-in, but the animation runs `times` rounds and then holds its last pose: the
    // parts stand still from then on.
    bool fadeInTimes(const std::string& animation, float fadeSeconds, int times, int layer = 0);
    const std::string& currentAnimation(int layer = 0) const;
    // True once a non-looping animation on the layer has reached its end.
    bool isComplete(int layer = 0) const;
    bool hasAnimation(const std::string& animation) const;
    // Tint of every part (multiplied with each part's own alpha animation).
    void setColor(Color color) { color_ = color; }
    Color color() const { return color_; }
    Node* partNode(const std::string& part) const;
    // Builds the part nodes now (otherwise when the skeleton starts or first fades in), so that a hidden
    // skeleton can be made ready to draw.
    void build() { ensureBuilt(); }

    void start() override;
    void update() override;

private:
    struct Playing {
        const SkeletonClip* clip = nullptr;
        float time = 0;
        bool loop = false;
        float end = 0;  // a looping clip holds its last pose from this time on (0: never)
    };
    struct Layer {
        Playing current, previous;
        float fade = 0, fadeDuration = 0;
    };

    void ensureBuilt();
    // Only endless loops play, no fade: ambient motion (Engine::markAmbient).
    bool idlingForEver() const;
    void pose();
    float clipTime(const Playing& p) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Node*> parts_;
    std::vector<Layer> layers_;
    Color color_ = Color::white();
    Node* root_ = nullptr;
};

}  // namespace eng
