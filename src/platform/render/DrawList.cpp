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

// Flattens the active scene graph into draw items, split into world items and one layer per
// enabled canvas. walk() goes down the tree with a Context that carries the inherited alpha, panel
// depth, clip and layer, and add() stamps these on each item with a running sequence number.
// Canvas layers are sorted once here, while world items stay in tree order until worldItemsFor()
// sorts a copy for one camera. The lists hold pointers into the scene, so they are good only while
// those nodes and components live.
void DrawList::collect(const Node& persistentRoot, const Node* sceneRoot) {
    world_.clear();
    canvases_.clear();
    cameras_.clear();
    sequence_ = 0;
    walk(persistentRoot, {});
    if (sceneRoot) {
        walk(*sceneRoot, {});
    }
    // Sorting waits until both walks are done, because Context::layer is an index into canvases_
    // and reordering would send items to the wrong canvas.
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

// The result is cached by type, including 0 for types the drawing ignores, so the casts run only
// for a type's first component. The bits fall into three groups: canvas, then one of fade, panel
// or camera, then one of the drawables. walk() relies on a set bit to make its static_cast valid.
std::uint8_t DrawList::rolesOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = roles_.find(type); it != roles_.end()) {
        return it->second;
    }
    std::uint8_t roles = 0;
    if (dynamic_cast<const Canvas*>(&c)) {
        roles |= kCanvas;
    }
    if (dynamic_cast<const GroupFade*>(&c)) {
        roles |= kGroupFade;
    } else if (dynamic_cast<const Panel*>(&c)) {
        roles |= kPanel;
    } else if (dynamic_cast<const Camera*>(&c)) {
        roles |= kCamera;
    }
    if (dynamic_cast<const Sprite*>(&c)) {
        roles |= kSprite;
    } else if (dynamic_cast<const Label*>(&c)) {
        roles |= kLabel;
    } else if (dynamic_cast<const ParticleSystem*>(&c)) {
        roles |= kParticles;
    }
    roles_.emplace(type, roles);
    return roles;
}

void DrawList::add(DrawItem item, const Context& context) {
    item.alpha = context.alpha;
    item.panelDepth = context.panelDepth;
    item.clip = context.clip;
    item.sequence = sequence_++;
    if (context.layer >= 0) {
        canvases_[static_cast<size_t>(context.layer)].items.push_back(item);
    } else {
        world_.push_back(item);
    }
}

// The context is passed by value, so what a node changes reaches its descendants but not its
// siblings. The node's components are read in up to three passes (canvas, then fades and panels,
// then drawables), which makes a fade or panel affect its own node's drawables whatever their
// component order.
void DrawList::walk(const Node& node, Context context) {
    if (!node.activeInHierarchy()) {
        return;
    }
    const size_t count = node.componentCount();
    std::uint8_t all = 0;
    bool canvasSeen = false;
    for (size_t i = 0; i < count; ++i) {
        Component& c = node.component(i);
        const std::uint8_t roles = rolesOf(c);
        all |= roles;
        // The node's first canvas decides, as getComponent<Canvas>() finds it.
        if ((roles & kCanvas) != 0 && !canvasSeen && !c.destroyed()) {
            // Set even for a disabled canvas: a second canvas on the node is then not considered,
            // and the items stay in the layer inherited from above.
            canvasSeen = true;
            if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas->enabled()) {
                canvases_.push_back({canvas, {}});
                context.layer = static_cast<int>(canvases_.size()) - 1;
                // A nested canvas starts with fresh panel depth and clipping but keeps the
                // inherited alpha.
                context.panelDepth = 0;
                context.clip = nullptr;
            }
        }
    }
    for (size_t i = 0; i < count && (all & (kGroupFade | kPanel | kCamera)) != 0; ++i) {
        Component& c = node.component(i);
        const std::uint8_t roles = rolesOf(c);
        if (!c.enabled() || c.destroyed()) {
            continue;
        }
        if ((roles & kGroupFade) != 0) {
            // Fades multiply down the tree: 0.5 inside 0.5 gives 0.25. As each factor is held
            // within 0 to 1, a descendant can never be more opaque than its ancestors allow.
            context.alpha *= std::clamp(static_cast<GroupFade&>(c).alpha, 0.0f, 1.0f);
        } else if ((roles & kPanel) != 0) {
            auto& panel = static_cast<Panel&>(c);
            context.panelDepth = panel.depth;
            if (panel.clip) {
                // The inner clip replaces the outer one; the two are not intersected.
                context.clip = &panel;
            }
        } else if ((roles & kCamera) != 0) {
            cameras_.push_back(&static_cast<Camera&>(c));
        }
    }
    // At zero alpha the node's own drawables are skipped, but the children are still walked, since
    // cameras and canvases below must be gathered.
    if (context.alpha > 0 && (all & (kSprite | kLabel | kParticles)) != 0) {
        for (size_t i = 0; i < count; ++i) {
            Component& c = node.component(i);
            const std::uint8_t roles = rolesOf(c);
            if (!c.enabled() || c.destroyed()) {
                continue;
            }
            if ((roles & kSprite) != 0) {
                auto* sprite = &static_cast<Sprite&>(c);
                add({.node = &node, .sprite = sprite, .order = sprite->sortingOrder}, context);
            } else if ((roles & kLabel) != 0) {
                auto* label = &static_cast<Label&>(c);
                add({.node = &node, .label = label, .order = label->sortingOrder}, context);
            } else if ((roles & kParticles) != 0) {
                auto* particles = &static_cast<ParticleSystem&>(c);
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
        // The test sees only the node's position, and particles have positions of their own, so a
        // particle system stays in even when its node is clipped.
        if (camera.isClipped(p) && !item.particles) {
            continue;
        }
        // Depth belongs to this camera, so it is written to the copy and world_ stays usable for
        // the next one. Items with (order, depth) of (1, 20), (0, 4) and (0, 10) come out as (0,
        // 10), (0, 4), (1, 20).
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
