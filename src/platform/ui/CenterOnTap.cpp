// Tap-to-centre for scroll view cards.
#include "platform/ui/CenterOnTap.h"

#include "platform/input/TapArea.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollView.h"

namespace eng {

void CenterOnTap::center() {
    // The card is the ancestor of this node that sits directly in a scroll view's content.
    for (Node* n = &node(); n && n->parent(); n = n->parent()) {
        Node* content = n->parent();
        if (content->parent()) {
            if (ScrollView* view = content->parent()->getComponent<ScrollView>();
                view && view->content() == content) {
                view->centerOn(*n);
                return;
            }
        }
    }
}

void CenterOnTap::start() {
    TapArea* area = node().getComponent<TapArea>();
    if (!area) {
        area = &node().addComponent<TapArea>();
    }
    area->onClick.add([this](const Touch&) {
        if (centreOnTap && isActiveAndEnabled()) {
            center();
        }
    });
}

}  // namespace eng
