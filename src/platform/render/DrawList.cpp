// Gathering and sorting what is drawn.
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/ui/GroupFade.h"
#include "platform/ui/Panel.h"

namespace eng {

void DrawList::collect(const Node& persistentRoot, const Node* sceneRoot) {
    world_.clear();
    canvases_.clear();
    cameras_.clear();
    sequence_ = 0;
    // Layers are referenced while walking, so reserve room for every canvas first.
    std::vector<Canvas*> all;
    persistentRoot.getComponentsInChildren(all);
    if (sceneRoot) {
        sceneRoot->getComponentsInChildren(all);
    }
    canvases_.reserve(all.size());
    walk(persistentRoot, {});
    if (sceneRoot) {
        walk(*sceneRoot, {});
    }
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (CanvasLayer& layer : canvases_) {
        std::stable_sort(layer.items.begin(), layer.items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.panelDepth != b.panelDepth) {
                return a.panelDepth < b.panelDepth;
            }
            if (a.order != b.order) {
                return a.order < b.order;
            }
            return a.sequence < b.sequence;
        });
    }
}

void DrawList::add(DrawItem item, const Context& context) {
    item.alpha = context.alpha;
    item.panelDepth = context.panelDepth;
    item.clip = context.clip;
    item.sequence = sequence_++;
    if (context.layer) {
        context.layer->items.push_back(item);
    } else {
        world_.push_back(item);
    }
}

void DrawList::walk(const Node& node, Context context) {
    if (!node.activeInHierarchy()) {
        return;
    }
    if (Canvas* canvas = node.getComponent<Canvas>(); canvas && canvas->enabled()) {
        canvases_.push_back({canvas, {}});
        context.layer = &canvases_.back();
        context.panelDepth = 0;
        context.clip = nullptr;
    }
    for (size_t i = 0; i < node.componentCount(); ++i) {
        Component& c = node.component(i);
        if (!c.enabled() || c.destroyed()) {
            continue;
        }
        if (auto* fade = dynamic_cast<GroupFade*>(&c)) {
            context.alpha *= std::clamp(fade->alpha, 0.0f, 1.0f);
        } else if (auto* panel = dynamic_cast<Panel*>(&c)) {
            context.panelDepth = panel->depth;
            if (panel->clip) {
                context.clip = panel;
            }
        } else if (auto* camera = dynamic_cast<Camera*>(&c)) {
            cameras_.push_back(camera);
        }
    }
    if (context.alpha > 0) {
        for (size_t i = 0; i < node.componentCount(); ++i) {
            Component& c = node.component(i);
            if (!c.enabled() || c.destroyed()) {
                continue;
            }
            if (auto* sprite = dynamic_cast<Sprite*>(&c)) {
                add({.node = &node, .sprite = sprite, .order = sprite->sortingOrder}, context);
            } else if (auto* label = dynamic_cast<Label*>(&c)) {
                add({.node = &node, .label = label, .order = label->sortingOrder}, context);
            } else if (auto* particles = dynamic_cast<ParticleSystem*>(&c)) {
                add({.node = &node, .particles = particles, .order = particles->sortingOrder}, context);
            }
        }
    }
    for (size_t i = 0; i < node.childCount(); ++i) {
        walk(node.child(i), context);
    }
}

std::vector<DrawItem> DrawList::worldItemsFor(const Camera& camera) const {
    std::vector<DrawItem> items;
    items.reserve(world_.size());
    for (DrawItem item : world_) {
        const Vec3 p = item.node->worldPosition();
        if (camera.isClipped(p) && !item.particles) {
            continue;
        }
        item.depth = camera.viewDepth(p);
        items.push_back(item);
    }
    // Equal orders: the farther item first, then tree order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.sequence < b.sequence;
    });
    return items;
}

}  // namespace eng
