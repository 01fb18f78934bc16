// A flag picker cell.
#include "ui/display/FlagElementScrollView.h"

#include "platform/input/TapArea.h"
#include "platform/scene/Node.h"
#include "platform/ui/CenterOnTap.h"
#include "ui/display/FlagLoader.h"

// Ties a cell to its picker and shows or hides its marks. Bind must run before a tap can be
// reported, since the tap handler passes the cell to flagLoader. The picker answers through
// SetToSelected and Reset, which both work on the marks Bind found by name.
void FlagElementScrollView::Bind(FlagLoader& loader, int position) {
    flagLoader = &loader;
    SetIndex(position);
    selectedObjects.clear();
    for (const std::string& name : selectedObjectNames) {
        if (eng::Node* mark = node().find(name)) {
            selectedObjects.push_back(mark);
        }
    }
    centerOnClick = node().getComponent<eng::CenterOnTap>();
}

void FlagElementScrollView::start() {
    eng::TapArea* area = node().getComponent<eng::TapArea>();
    if (area == nullptr) {
        area = &node().addComponent<eng::TapArea>();
    }
    area->onClick.add([this](const eng::Touch&) {
        if (flagLoader != nullptr && isActiveAndEnabled()) {
            flagLoader->FlagClicked(*this);
        }
    });
}

void FlagElementScrollView::SetToSelected() {
    // Drops a re-centring still pending from an earlier selection, so the delay starts afresh.
    cancelInvoke("Recentre");
    ShowMarks(true);
    invoke("Recentre", recentreDelay, [this] {
        // The component is optional: without it the cell is marked but not centred.
        if (centerOnClick != nullptr) {
            centerOnClick->center();
        }
    });
}

void FlagElementScrollView::Reset() {
    ShowMarks(false);
}

void FlagElementScrollView::ShowMarks(bool shown) {
    for (eng::Node* mark : selectedObjects) {
        mark->setActive(shown);
    }
}
