// What one frame draws, gathered from the scene graph: the battlefield's sprites, labels and particles
// (sorted per camera by order, then depth) and each canvas's widgets in tree order over them.
#pragma once

#include <vector>

#include "platform/scene/Node.h"

namespace eng {

class Camera;
class Canvas;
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
        CanvasLayer* layer = nullptr;
    };
    void walk(const Node& node, Context context);
    void add(DrawItem item, const Context& context);

    std::vector<DrawItem> world_;
    std::vector<CanvasLayer> canvases_;
    std::vector<Camera*> cameras_;
    int sequence_ = 0;
};

}  // namespace eng
