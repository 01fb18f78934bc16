// Drag forwarding from a scroll view's elements.
#include "platform/ui/DragScrollView.h"

#include "platform/scene/Node.h"
#include "platform/ui/ScrollView.h"

namespace eng {

// Relays drags and wheel turns from an element to a scroll view, which does the moving. The view
// is looked up anew on each call, so a changed parent or scrollView takes effect at the next one.
// With no view found, drags go nowhere and the wheel reports false.
DragScrollView::DragScrollView(const DragScrollView& other)
    : Cloneable<DragScrollView>(other), scrollView(other.scrollView), onDragFinished(other.onDragFinished) {}

ScrollView* DragScrollView::target() {
    if (scrollView != nullptr) {
        return scrollView;
    }
    for (Node* n = node().parent(); n != nullptr; n = n->parent()) {
        if (auto* view = n->getComponent<ScrollView>()) {
            return view;
        }
    }
    return nullptr;
}

void DragScrollView::step() {
    dragEventCallback.raise();
    // Copied: an action may change the list.
    const std::vector<std::function<void()>> actions = onDragFinished;
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
}

void DragScrollView::onDragStart(const Touch& touch) {
    if (ScrollView* view = target()) {
        view->onDragStart(touch);
    }
}

void DragScrollView::onDrag(const Touch& touch) {
    // The hooks run even when there is no view, and before the lookup, so one that sets scrollView
    // redirects this same step.
    step();
    if (ScrollView* view = target()) {
        view->onDrag(touch);
    }
}

void DragScrollView::onDragEnd(const Touch& touch) {
    if (ScrollView* view = target()) {
        view->onDragEnd(touch);
    }
}

bool DragScrollView::onWheel(Vec2 notches) {
    ScrollView* view = target();
    return view != nullptr && view->onWheel(notches);
}

}  // namespace eng
