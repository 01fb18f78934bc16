// What one frame draws, gathered from the scene graph: the battlefield's sprites, labels and particles
// (sorted per camera by order, then depth) and each canvas's widgets in tree order over them.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Node.h"

namespace eng {

class Camera;
class Canvas;
class Component;
class Label;
class Panel;
class ParticleSystem;
class Sprite;

struct DrawItem {
    const Node* node = nullptr;
    const Sprite* sprite = nullptr;  // one of these three is set
    const Label* label = nullptr;
    const ParticleSystem* particles = nullptr;
    float alpha = 1;  // group alpha of the node's ancestors
    int panelDepth = 0;
    int order = 0;                // sorting order
    int sequence = 0;             // tree order
    const Panel* clip = nullptr;  // nearest clipping panel (canvases only)
    float depth = 0;              // world items: distance from the drawing camera's eye
};

struct CanvasLayer {
    const Canvas* canvas = nullptr;
    std::vector<DrawItem> items;  // in drawing order
};

class DrawList {
public:
    // Gathers active nodes under the roots (persistent first); sceneRoot may be null.
    void collect(const Node& persistentRoot, const Node* sceneRoot);
    // The world items in drawing order for one camera (clipped ones left out).
    std::vector<DrawItem> worldItemsFor(const Camera& camera) const;

    const std::vector<Camera*>& cameras() const { return cameras_; }        // by camera depth
    const std::vector<CanvasLayer>& canvases() const { return canvases_; }  // by sorting order
    const std::vector<DrawItem>& worldItems() const { return world_; }

private:
    struct Context {
        float alpha = 1;
        int panelDepth = 0;
        const Panel* clip = nullptr;
        int layer = -1;  // index into canvases_, -1 on the battlefield
    };
    void walk(const Node& node, Context context);
    void add(DrawItem item, const Context& context);
    // What a kind of component is to the drawing, found once per exact type: a dynamic_cast for each
    // kind of interest on every component of every node cost most of a still frame.
    enum Role : std::uint8_t {
        kCanvas = 1,
        kGroupFade = 2,
        kPanel = 4,
        kCamera = 8,
        kSprite = 16,
        kLabel = 32,
        kParticles = 64
    };
    std::uint8_t rolesOf(const Component& c);

    std::vector<DrawItem> world_;
    std::vector<CanvasLayer> canvases_;
    std::vector<Camera*> cameras_;
    int sequence_ = 0;
    std::unordered_map<const std::type_info*, std::uint8_t> roles_;
};

}  // namespace eng
