// Picking and touch routing.
#include "platform/input/TouchRouter.h"

#include <algorithm>
#include <typeinfo>

#include "platform/render/Canvas.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Panel.h"

namespace eng {

void TouchRouter::collect() {
    candidates_.clear();
    cameras_.clear();
    dragHandlers_.clear();
    sequence_ = 0;
    // The walk below only steps into active children, so a root's own ancestors are checked once here.
    if (const Node& root = engine_.scenes().persistentRoot(); root.activeInHierarchy()) {
        collectFrom(root, 0, 1, 0, nullptr);
    }
    if (Scene* scene = engine_.scenes().activeScene(); scene && scene->root().activeInHierarchy()) {
        collectFrom(scene->root(), 0, 1, 0, nullptr);
    }
    // Topmost first: canvases over the battlefield over backdrops; then canvas order, panel depth,
    // later in the tree.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) {
            return a.rank > b.rank;
        }
        if (a.screen) {
            if (a.canvasOrder != b.canvasOrder) {
                return a.canvasOrder > b.canvasOrder;
            }
            if (a.panelDepth != b.panelDepth) {
                return a.panelDepth > b.panelDepth;
            }
            return a.sequence > b.sequence;
        }
        if (a.area->order != b.area->order) {
            return a.area->order > b.area->order;
        }
        return a.sequence > b.sequence;
    });
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth > b->depth; });
}

// What a kind of component means to the router, found once per kind: most components of a scene
// (soldiers, sprites, skeletons) are none of these, and a dynamic_cast per kind per node each frame
// cost more than the rest of the walk. Keyed by the exact type, so the answer holds for every object.
uint8_t TouchRouter::rolesOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = roles_.find(type); it != roles_.end()) {
        return it->second;
    }
    uint8_t roles = 0;
    if (dynamic_cast<const Canvas*>(&c)) {
        roles |= kCanvas;
    }
    if (dynamic_cast<const Panel*>(&c)) {
        roles |= kPanel;
    } else if (dynamic_cast<const Camera*>(&c)) {
        roles |= kCamera;
    } else if (dynamic_cast<const TapArea*>(&c)) {
        roles |= kArea;
    }
    if (dynamic_cast<const DragHandler*>(&c)) {
        roles |= kDrag;
    }
    roles_.emplace(type, roles);
    return roles;
}

// The node is active in the hierarchy (its parent was, and it is itself).
void TouchRouter::collectFrom(const Node& node, int canvasOrder, int rank, int panelDepth,
                              const Panel* clip) {
    const size_t count = node.componentCount();
    uint8_t all = 0;
    for (size_t i = 0; i < count; ++i) {
        Component& c = node.component(i);
        const uint8_t roles = rolesOf(c);
        if (roles & kCanvas && !(all & kCanvas)) {
            // The node's first canvas decides, as getComponent<Canvas>() would find it.
            if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas->enabled()) {
                canvasOrder = canvas->sortingOrder;
                rank = canvas->behindWorld ? 0 : 2;
                panelDepth = 0;
                clip = nullptr;
            }
        }
        all |= roles;
    }
    for (size_t i = 0; i < count && (all & ~kCanvas) != 0; ++i) {
        Component& c = node.component(i);
        const uint8_t roles = rolesOf(c);
        if (roles == 0 || !c.isActiveAndEnabled()) {
            continue;
        }
        if (roles & kPanel) {
            auto* panel = dynamic_cast<Panel*>(&c);
            panelDepth = panel->depth;
            if (panel->clip) {
                clip = panel;
            }
        } else if (roles & kCamera) {
            cameras_.push_back(dynamic_cast<Camera*>(&c));
        } else if (roles & kArea) {
            candidates_.push_back(
                {dynamic_cast<TapArea*>(&c), rank != 1, rank, canvasOrder, panelDepth, sequence_++, clip});
        }
        if (roles & kDrag) {
            dragHandlers_.push_back(dynamic_cast<DragHandler*>(&c));
        }
    }
    for (size_t i = 0; i < node.childCount(); ++i) {
        if (const Node& child = node.child(i); child.activeSelf()) {
            collectFrom(child, canvasOrder, rank, panelDepth, clip);
        }
    }
}

namespace {

bool insideClip(const Panel* clip, Vec2 screen) {
    if (!clip) {
        return true;
    }
    const Vec3 p = clip->node().worldPosition();
    const Vec3 s = clip->node().worldScale();
    const float w = clip->clipSize.x * s.x, h = clip->clipSize.y * s.y;
    const float left = p.x - clip->clipPivot.x * w, top = p.y - clip->clipPivot.y * h;
    return screen.x >= left && screen.x <= left + w && screen.y >= top && screen.y <= top + h;
}

}  // namespace

TapArea* TouchRouter::pickArea(Vec2 screen) {
    if (!routing_) {
        collect();  // outside route() the scene may have changed since the last frame
    }
    for (const Candidate& c : candidates_) {
        if (c.screen) {
            if (insideClip(c.clip, screen) && c.area->containsScreen(screen)) {
                return c.area;
            }
            continue;
        }
        for (Camera* camera : cameras_) {
            if (c.area->containsWorld(screen, *camera)) {
                return c.area;
            }
        }
    }
    return nullptr;
}

std::vector<TapArea*> TouchRouter::uncoveredAreas(bool (*wanted)(const TapArea&)) {
    if (!routing_) {
        collect();
    }
    std::vector<TapArea*> out;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        if (!c.screen || !wanted(*c.area)) {
            continue;
        }
        const Vec2 centre = c.area->screenTopLeft() + c.area->screenSize() * 0.5f;
        if (!insideClip(c.clip, centre)) {
            continue;
        }
        // Uncovered: no screen area above it in the picking order holds its centre.
        bool covered = false;
        for (size_t j = 0; j < i && !covered; ++j) {
            const Candidate& above = candidates_[j];
            covered = above.screen && insideClip(above.clip, centre) && above.area->containsScreen(centre);
        }
        if (!covered) {
            out.push_back(c.area);
        }
    }
    return out;
}

Node* TouchRouter::pick(Vec2 screen) {
    TapArea* area = pickArea(screen);
    return area ? &area->node() : nullptr;
}

bool TouchRouter::alive(const TapArea* area) const {
    return area && std::any_of(candidates_.begin(), candidates_.end(),
                               [area](const Candidate& c) { return c.area == area; });
}

bool TouchRouter::alive(const DragHandler* handler) const {
    return handler && std::find(dragHandlers_.begin(), dragHandlers_.end(), handler) != dragHandlers_.end();
}

DragHandler* TouchRouter::dragHandlerAbove(Node* node) const {
    for (Node* n = node; n; n = n->parent()) {
        for (size_t i = 0; i < n->componentCount(); ++i) {
            auto* handler = dynamic_cast<DragHandler*>(&n->component(i));
            if (handler && alive(handler)) {
                return handler;
            }
        }
    }
    return nullptr;
}

void TouchRouter::routeWheel(Vec2 at, Vec2 notches) {
    TapArea* area = pickArea(at);
    for (Node* n = area ? &area->node() : nullptr; n; n = n->parent()) {
        for (size_t i = 0; i < n->componentCount(); ++i) {
            auto* handler = dynamic_cast<DragHandler*>(&n->component(i));
            if (handler && alive(handler) && handler->onWheel(notches)) {
                return;
            }
        }
    }
}

void TouchRouter::setOver(PointerState& state, bool over) {
    if (state.over == over) {
        return;
    }
    state.over = over;
    if (alive(state.pressed)) {
        state.pressed->pressedCount_ += over ? 1 : -1;
    }
}

void TouchRouter::route() {
    // With no pointer down or just released and no press to end there is nothing to pick: skip the
    // walk over the scene (most frames of a battle). Nothing kept from an earlier frame is used then.
    const Vec2 wheel = engine_.input().wheelThisFrame();
    if (engine_.input().pointers().empty() && states_.empty() && wheel == Vec2{}) {
        candidates_.clear();
        cameras_.clear();
        dragHandlers_.clear();
        return;
    }
    collect();
    routing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{routing_};
    if (!(wheel == Vec2{}) && engine_.input().hasHover()) {
        routeWheel(engine_.input().hoverPosition(), wheel);
    }
    // Pointers that vanished without a release (a lost window) end their presses quietly.
    for (auto it = states_.begin(); it != states_.end();) {
        const auto& pointers = engine_.input().pointers();
        bool present = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const Pointer& p) { return p.id == it->first; });
        if (!present) {
            setOver(it->second, false);
            it = states_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pointer& p : engine_.input().pointers()) {
        TapArea* area = pickArea(p.position);
        Touch touch{p.id, p.position, p.position, {}, area ? &area->node() : nullptr, area};
        if (p.pressedThisFrame) {
            if (auto old = states_.find(p.id); old != states_.end()) {
                setOver(old->second, false);
            }
            PointerState state;
            state.pressed = area;
            state.pressPosition = state.last = p.position;
            state.drag = area ? dragHandlerAbove(&area->node()) : nullptr;
            states_[p.id] = state;
            if (area) {
                setOver(states_[p.id], true);
                area->onPress.raise(touch);
            }
        }
        auto it = states_.find(p.id);
        if (it == states_.end()) {
            continue;  // pressed before the router saw it (the frame it started)
        }
        PointerState& state = it->second;
        touch.pressPosition = state.pressPosition;
        touch.delta = p.position - state.last;
        state.last = p.position;
        if (!alive(state.pressed)) {
            state.pressed = nullptr;
        }
        if (state.drag && !alive(state.drag)) {
            state.drag = nullptr;
            state.dragging = false;
        }

        if (state.drag && !state.dragging && (p.position - state.pressPosition).length() >= dragThreshold) {
            state.dragging = true;
            setOver(state, false);  // a drag cancels the press: no pressed look, no click
            state.drag->onDragStart(touch);
        } else if (state.dragging) {
            state.drag->onDrag(touch);
        } else if (state.pressed) {
            setOver(state, area == state.pressed);
        }

        if (p.down) {
            onTouchDown.raise(touch);
            continue;
        }
        // Released this frame.
        onTouchUp.raise(touch);
        if (state.dragging) {
            state.drag->onDragEnd(touch);
        } else if (state.pressed) {
            TapArea* pressed = state.pressed;
            setOver(state, false);
            pressed->onRelease.raise(touch);
            if (area == pressed && alive(pressed)) {
                pressed->onClick.raise(touch);
            }
        }
        states_.erase(p.id);
    }
}

}  // namespace eng
