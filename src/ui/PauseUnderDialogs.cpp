// Pausing what a dialog covers.
#include "ui/PauseUnderDialogs.h"

#include "ui/DialogManager.h"

// Polls the dialog manager on each update, and switches the listed components only when the
// covered state flips; no manager counts as uncovered.
void PauseUnderDialogs::update() {
    const bool covered =
        DialogManager::instance != nullptr && !DialogManager::instance->getActiveDialogs().empty();
    if (covered == covered_) {
        return;
    }
    covered_ = covered;
    for (eng::Component* component : paused) {
        component->setEnabled(!covered);
    }
}
