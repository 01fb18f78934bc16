// Where a node can be touched: a rectangle in logical pixels under a Canvas, or a rectangle on the
// battlefield's ground plane (X by Z world units at the node's height) picked through the camera.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Camera;
class Node;
class TapArea;

// One pointer as the touch router reports it.
struct Touch {
    int pointerId = 0;
    Vec2 position;           // logical screen pixels
    Vec2 pressPosition;      // where the pointer went down
    Vec2 delta;              // movement since the last frame
    Node* picked = nullptr;  // the node of the topmost tap area under the pointer, or none
    TapArea* area = nullptr;
};

class TapArea : public Cloneable<TapArea> {
public:
    TapArea() = default;
    // A copy keeps the settings, not the listeners.
    TapArea(const TapArea& other)
        : Cloneable<TapArea>(other),
          size(other.size),
          pivot(other.pivot),
          offset(other.offset),
          order(other.order),
          focusable(other.focusable) {}

    Vec2 size{100, 100};     // canvas: logical pixels; world: X and Z extent in world units
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the rectangle at the node's position
    Vec2 offset;             // of the rectangle from the node, same units as size
    int order = 0;           // world areas: a higher order wins where areas overlap
    // Screen areas: the keyboard's and gamepad's focus can rest here (buttons; not a dialog's backdrop).
    bool focusable = false;

    Event<const Touch&> onPress;    // a pointer went down on this area
    Event<const Touch&> onRelease;  // the pointer that pressed here went up (anywhere, unless it dragged)
    Event<const Touch&> onClick;    // ... and went up over this area

    // Set by the router: a pointer pressed here is down, over the area and not dragging.
    bool isPressed() const { return pressedCount_ > 0; }

    // Hit tests (the node's world scale applies to the rectangle).
    bool containsScreen(Vec2 screen) const;
    // The screen rectangle (logical pixels) with the node's world scale applied.
    Vec2 screenTopLeft() const;
    Vec2 screenSize() const;
    bool containsWorld(Vec2 screen, const Camera& camera) const;

private:
    friend class TouchRouter;
    int pressedCount_ = 0;
};

// Implemented by a component that takes drags which start on it or on any node below it (a scroll
// view): once a pointer moves past the drag threshold the drag goes here and the press is cancelled.
// The mouse wheel over it or over a node below it comes here too.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDragStart(const Touch& touch) = 0;
    virtual void onDrag(const Touch& touch) = 0;
    virtual void onDragEnd(const Touch& touch) = 0;
    // The mouse wheel turned over it by `notches` (Input::wheel); false passes the turn on to a
    // handler further up.
    virtual bool onWheel(Vec2 notches) {
        (void)notches;
        return false;
    }
};

}  // namespace eng
