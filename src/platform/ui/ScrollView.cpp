// Drag, inertia and centre-on-child.
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Panel.h"

namespace eng {

// Slides a content node by drag, glide and spring. The input handlers move the content or set
// flags; update() then runs one phase a frame: it measures speed while dragging, glides after the
// release, and otherwise springs towards target_. A child is centred when the content's position
// is minus the child's scaled offset, the relation that centring and limits rest on. Copying
// carries the settings only, so a clone starts at rest with no target.
ScrollView::ScrollView(const ScrollView& other)
    : Cloneable<ScrollView>(other),
      movement(other.movement),
      contentName(other.contentName),
      momentumDamping(other.momentumDamping),
      stopSpeed(other.stopSpeed),
      springStrength(other.springStrength),
      centerOnChild(other.centerOnChild),
      wheelStep(other.wheelStep),
      restrictWithinChildren(other.restrictWithinChildren),
      windowSize(other.windowSize),
      childSize(other.childSize) {}

// Looked up on every call, so replaced content is picked up; null when the node has no children.
Node* ScrollView::content() const {
    if (Node* named = node().find(contentName)) {
        return named;
    }
    return node().childCount() > 0 ? &node().child(0) : nullptr;
}

Vec2 ScrollView::axisMask() const {
    return movement == Movement::Horizontal ? Vec2{1, 0}
           : movement == Movement::Vertical ? Vec2{0, 1}
                                            : Vec2{1, 1};
}

// Compares addresses only, so a child that has been removed since is never touched.
bool ScrollView::isContentChild(const Node& child) const {
    Node* c = content();
    if (!c) {
        return false;
    }
    for (size_t i = 0; i < c->childCount(); ++i) {
        if (&c->child(i) == &child) {
            return !child.destroyed();
        }
    }
    return false;
}

void ScrollView::moveContent(Vec2 delta) {
    if (Node* c = content()) {
        const Vec2 m = axisMask();
        c->setLocalPosition(c->localPosition() + Vec3{delta.x * m.x, delta.y * m.y, 0});
    }
}

// Measures along the scrolling axis only: with content at x -300 and scale 1, a child at 320 is 20
// away. Inactive children are passed over.
Node* ScrollView::nearestChild() const {
    Node* c = content();
    if (!c) {
        return nullptr;
    }
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vec2 m = axisMask();
    for (size_t i = 0; i < c->childCount(); ++i) {
        Node& child = c->child(i);
        if (!child.activeSelf() || child.destroyed()) {
            continue;
        }
        // The child's offset from the view centre, in the scroll view's space.
        const Vec3 at = c->localPosition() + child.localPosition().scaled(c->localScale());
        const float d = std::hypot(at.x * m.x, at.y * m.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &child;
        }
    }
    return best;
}

// Ends any drag or glide first, because update() serves those before the target. Without `instant`
// only the target is set, and update() raises onCentered on arrival.
void ScrollView::centerOn(Node& child, bool instant) {
    if (!isContentChild(child)) {
        return;
    }
    dragging_ = false;
    moving_ = false;
    velocity_ = {};
    target_ = &child;
    if (instant) {
        Node* c = content();
        const Vec3 offset = child.localPosition().scaled(c->localScale());
        const Vec2 m = axisMask();
        Vec3 p = c->localPosition();
        p.x = m.x ? -offset.x : p.x;
        p.y = m.y ? -offset.y : p.y;
        // The limits win over exact centring, so a child at the end may rest off centre and still
        // be reported as centred.
        if (windowSize.x > 0 && windowSize.y > 0) {
            const Vec3 inside = allowed(p);
            p = {m.x ? inside.x : p.x, m.y ? inside.y : p.y, p.z};
        }
        c->setLocalPosition(p);
        // Cleared before the event, so that a listener calling centerOn() keeps its new target.
        target_ = nullptr;
        centered_ = &child;
        onCentered.raise(child);
    }
}

void ScrollView::start() {
    Panel* panel = node().getComponent<Panel>();
    if (!node().getComponent<TapArea>() && panel && panel->clip) {
        TapArea& area = node().addComponent<TapArea>();
        area.size = panel->clipSize;
        area.pivot = panel->clipPivot;
    }
}

void ScrollView::onDragStart(const Touch&) {
    dragging_ = true;
    moving_ = false;
    target_ = nullptr;
    velocity_ = {};
    dragMotion_ = {};
}

// No limit applies during the drag, so the content can be pulled past its ends. The motion is
// summed because several moves may arrive between two updates.
void ScrollView::onDrag(const Touch& touch) {
    moveContent(touch.delta);
    dragMotion_ = dragMotion_ + touch.delta;
}

void ScrollView::onDragEnd(const Touch&) {
    // The release's own movement arrived through onDrag already.
    dragging_ = false;
    // Even a release without speed goes through the glide phase, since that is where the nearest
    // child is chosen.
    moving_ = true;
    onDragEnded.raise();
}

bool ScrollView::onWheel(Vec2 notches) {
    // A plain wheel turns only along y; a horizontal list takes that as its own direction.
    const Vec2 along = movement == Movement::Vertical     ? Vec2{0, notches.y}
                       : movement == Movement::Horizontal ? Vec2{notches.x != 0 ? notches.x : notches.y, 0}
                                                          : notches;
    Node* c = content();
    if (along == Vec2{} || c == nullptr) {
        return false;
    }
    dragging_ = false;
    moving_ = false;
    velocity_ = {};
    if (centerOnChild) {
        // Counts from the pending target first, so quick notches advance a card each instead of
        // restarting from the card last centred.
        Node* from = target_ ? target_ : centeredChild() ? centeredChild() : nearestChild();
        if (Node* next = from ? neighbour(*from, along.x + along.y) : nullptr) {
            centerOn(*next);
        }
        return true;
    }
    target_ = nullptr;
    moveContent(along * wheelStep);
    if (restrictWithinChildren || (windowSize.x > 0 && windowSize.y > 0)) {
        restrict();
    }
    return true;
}

// The nearest active child on one side. With offsets 0, 200 and 400 and `from` at 200, a positive
// direction gives the child at 0, any other the one at 400. Null at the end of the list. The
// content must exist; onWheel() checks that.
Node* ScrollView::neighbour(const Node& from, float direction) const {
    Node* c = content();
    const Vec2 m = axisMask();
    auto along = [&](const Node& n) {
        const Vec3 p = n.localPosition().scaled(c->localScale());
        return p.x * m.x + p.y * m.y;
    };
    const float at = along(from);
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < c->childCount(); ++i) {
        Node& child = c->child(i);
        if (&child == &from || !child.activeSelf() || child.destroyed()) {
            continue;
        }
        // Towards the start is towards smaller offsets along the axis.
        const float d = (at - along(child)) * (direction > 0 ? 1.0f : -1.0f);
        // The half-unit margin leaves out children at practically the same place.
        if (d > 0.5f && d < bestDistance) {
            bestDistance = d;
            best = &child;
        }
    }
    return best;
}

void ScrollView::restrict() {
    Node* c = content();
    if (!c || c->childCount() == 0) {
        return;
    }
    const Vec3 p = c->localPosition();
    const Vec3 clamped = allowed(p);
    if (!(clamped == p)) {
        c->setLocalPosition(clamped);
        // Hitting a limit drops the speed, so a glide ends there instead of pushing on.
        velocity_ = {};
    }
}

Vec3 ScrollView::allowed(Vec3 p) const {
    Node* c = content();
    if (!c || c->childCount() == 0) {
        return p;
    }
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (size_t i = 0; i < c->childCount(); ++i) {
        // Inactive children count towards the span too, unlike in nearestChild().
        const Vec3 q = c->child(i).localPosition().scaled(c->localScale());
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    if (windowSize.x <= 0 || windowSize.y <= 0 || childSize.x <= 0 || childSize.y <= 0) {
        // The view centre stays within the span of the children.
        return {std::clamp(p.x, -maxX, -minX), std::clamp(p.y, -maxY, -minY), p.z};
    }
    // The children's outer edges cover the window; content smaller than the window stays centred.
    auto axis = [](float v, float lo, float hi, float child, float window) {
        // With offsets 0 to 400, children 200 wide and a window of 400, v stays between 200 - 500
        // = -300 and -200 + 100 = -100.
        const float from = window / 2 - (hi + child / 2);
        const float to = -window / 2 - (lo - child / 2);
        // Offsets 0 to 200 in a window of 600 give from 0 and to -200: the content is too small to
        // cover it, so it rests at -100.
        return from > to ? -(lo + hi) / 2 : std::clamp(v, from, to);
    };
    return {axis(p.x, minX, maxX, childSize.x, windowSize.x),
            axis(p.y, minY, maxY, childSize.y, windowSize.y), p.z};
}

void ScrollView::update() {
    // Unscaled time keeps the scrolling independent of the game's time scale. The check below also
    // guards the division by dt.
    const float dt = static_cast<float>(engine().clock().unscaledDeltaTime());
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        // Release speed: the drag's recent motion, smoothed over a few frames.
        const Vec2 instant = dragMotion_ * (1 / dt);
        // At 60 frames a second this is 0.2; the cap keeps a long frame from overshooting. Holding
        // still before the release lets the speed fade.
        const float k = std::min(1.0f, dt * 12);
        velocity_ = velocity_ + (instant - velocity_) * k;
        dragMotion_ = {};
        return;
    }
    if (moving_) {
        moveContent(velocity_ * dt);
        // Exponential decay slows the glide alike at any frame rate.
        velocity_ = velocity_ * std::exp(-momentumDamping * dt);
        if (restrictWithinChildren || centerOnChild) {
            restrict();
        }
        if (velocity_.length() < stopSpeed) {
            moving_ = false;
            velocity_ = {};
            if (centerOnChild) {
                if (Node* nearest = nearestChild()) {
                    // The spring towards it starts with the next update.
                    target_ = nearest;
                }
            }
        }
        return;
    }
    if (target_) {
        // The child may have been removed since it was chosen, so this comes before its position
        // is read.
        if (!isContentChild(*target_)) {
            target_ = nullptr;
            return;
        }
        Node* c = content();
        const Vec3 offset = target_->localPosition().scaled(c->localScale());
        const Vec2 m = axisMask();
        Vec3 p = c->localPosition();
        Vec3 goal{m.x ? -offset.x : p.x, m.y ? -offset.y : p.y, p.z};
        if (windowSize.x > 0 && windowSize.y > 0) {
            const Vec3 inside = allowed(goal);
            goal = {m.x ? inside.x : p.x, m.y ? inside.y : p.y, p.z};
        }
        // The share of the remaining way covered this frame: strength 10 and dt 0.1 give about
        // 0.63.
        const float k = 1 - std::exp(-springStrength * dt);
        p = p + (goal - p) * k;
        // The spring alone only gets ever closer, so the last half unit is jumped to let it
        // finish.
        if ((goal - p).length() < 0.5f) {
            p = goal;
            Node* done = target_;
            // Target and position are settled before the event, so a listener can start another
            // move without it being overwritten.
            target_ = nullptr;
            c->setLocalPosition(p);
            centered_ = done;
            onCentered.raise(*done);
            return;
        }
        c->setLocalPosition(p);
    }
}

}  // namespace eng
