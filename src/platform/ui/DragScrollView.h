// Put on an element of a scroll view (a card): drags that start on it go to the scroll view, and two
// hooks run on every drag step before the step is passed on. The mouse wheel over it goes to the view.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/TapArea.h"
#include "platform/scene/Component.h"

namespace eng {

class ScrollView;

class DragScrollView : public Cloneable<DragScrollView>, public DragHandler {
public:
    DragScrollView() = default;
    DragScrollView(const DragScrollView& other);  // copies the target and actions, not the listeners

    // The view that takes the drags; none: the nearest scroll view above this node.
    ScrollView* scrollView = nullptr;
    Event<> dragEventCallback;                          // raised on every drag step
    std::vector<std::function<void()>> onDragFinished;  // the scene's actions, run on every drag step

    void onDragStart(const Touch& touch) override;
    void onDrag(const Touch& touch) override;
    void onDragEnd(const Touch& touch) override;
    bool onWheel(Vec2 notches) override;

private:
    ScrollView* target();
    void step();
};

}  // namespace eng
