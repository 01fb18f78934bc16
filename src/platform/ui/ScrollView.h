// A scroll view: dragging moves its content node, a release keeps the motion going with inertia, and,
// when centring is on, the child of the content nearest to the view's centre then springs into the
// centre and is reported. centerOn() centres a child from code (a tap on a card). The mouse wheel
// scrolls it too.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Vec.h"
#include "platform/input/TapArea.h"
#include "platform/scene/Component.h"

namespace eng {

class ScrollView : public Cloneable<ScrollView>, public DragHandler {
public:
    enum class Movement { Horizontal, Vertical, Free };

    ScrollView() = default;
    ScrollView(const ScrollView& other);  // copies the settings, not the listeners

    Movement movement = Movement::Horizontal;
    std::string contentName = "Content";  // the child that moves; the first child when none has this name
    float momentumDamping = 6;            // per second: how fast the release speed dies out
    float stopSpeed = 60;                 // logical pixels per second under which inertia ends
    float springStrength = 12;            // per second: how fast a centring closes in
    bool centerOnChild = true;
    float wheelStep = 60;  // logical pixels a notch of the mouse wheel moves the content (no centring)
    bool restrictWithinChildren =
        true;  // without centring: the view centre stays between first and last child
    // When both are set (a grid in a window): the window's size and one child's size, in logical pixels.
    // The content then never leaves a gap between the window's edge and the outer children's edges, and a
    // centring on a child near an end stops where that end meets the window.
    Vec2 windowSize{0, 0};
    Vec2 childSize{0, 0};

    // Raised once a child has been brought to the centre (after a drag or from centerOn).
    Event<Node&> onCentered;
    // Raised when a drag ends, before the inertia runs (a pager may centre on a page of its own choice).
    Event<> onDragEnded;

    Node* content() const;
    // Springs the content so that child (a child of the content) sits in the view's centre; instant
    // jumps there and reports at once. A node that is not a child of the content is ignored.
    void centerOn(Node& child, bool instant = false);
    // The child centred last, or none (also once it has left the content).
    Node* centeredChild() const { return centered_ && isContentChild(*centered_) ? centered_ : nullptr; }
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return dragging_ || moving_ || target_ != nullptr; }
    Vec2 velocity() const { return velocity_; }
    // The content child nearest to the view's centre.
    Node* nearestChild() const;

    void onDragStart(const Touch& touch) override;
    void onDrag(const Touch& touch) override;
    void onDragEnd(const Touch& touch) override;
    // Moves the content by wheelStep a notch, within the same bounds as a drag; with centring, a notch
    // centres the neighbouring child instead. A turn across the view's axis is passed on.
    bool onWheel(Vec2 notches) override;
    // A scroll view without a tap area of its own gets one over its clipping panel's window, so that
    // a drag may start between the cards too.
    void start() override;
    void update() override;

private:
    Vec2 axisMask() const;
    void moveContent(Vec2 delta);
    void restrict();
    // The content position nearest to `p` that keeps the children within the rules above.
    Vec3 allowed(Vec3 p) const;
    bool isContentChild(const Node& child) const;
    // The child next to `from` along the axis, towards the start (direction > 0) or the end; none at an end.
    Node* neighbour(const Node& from, float direction) const;

    bool dragging_ = false;
    bool moving_ = false;
    Vec2 velocity_;
    Vec2 dragMotion_;  // movement since the last update while dragging
    Node* target_ = nullptr;
    Node* centered_ = nullptr;
};

}  // namespace eng
