// Opening a dialog from a button.
#include "ui/dialogLuncher.h"

#include "platform/scene/Node.h"
#include "ui/DialogAction.h"
#include "ui/DialogManager.h"

// Connects the node's DialogAction, added here if absent, to showing the dialog of the set type.
// An unset parent is looked up at the first click and then kept.
void dialogLuncher::awake() {
    auto* action = node().getComponent<DialogAction>();
    if (!action) {
        action = &node().addComponent<DialogAction>();
    }
    action->actionMethod.add([this] { OnClick(); });
}

void dialogLuncher::OnClick() {
    if (!_parent) {
        _parent = node().parent();
    }
    DialogManager::Instance().showDialog(dialogType, _parent, true);
}
