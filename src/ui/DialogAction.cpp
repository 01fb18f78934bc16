// Clicks on a tap area run the actions.
#include "ui/DialogAction.h"

#include "platform/input/TapArea.h"
#include "platform/scene/Node.h"

void DialogAction::connectToTapArea() {
    if (connected_) {
        return;
    }
    if (auto* area = node().getComponent<eng::TapArea>()) {
        area->onClick.add([this](const eng::Touch&) { OnClick(); });
        connected_ = true;
    }
}
