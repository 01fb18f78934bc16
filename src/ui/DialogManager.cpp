// The scene's dialog records and the open list.
#include "ui/DialogManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

// Keeps one scene's dialog records and the list of those open, and turns a dialog type into the
// record that does the work. Instance() creates a manager in the active scene when there is none,
// awake() claims the shared instance and onDestroy() releases it. Showing a type sets the record's
// parent and title and calls Dialog::show(), which reports back through AddActiveDialog(); hiding
// comes back through RemoveActiveDialog(). The records are owned here, and the active list borrows
// pointers to them.
DialogManager& DialogManager::Instance() {
    if (!instance) {
        eng::Scene* scene = eng::Engine::current().scenes().activeScene();
        if (!scene) {
            throw std::logic_error("DialogManager::Instance: no scene is loaded");
        }
        // The new component's awake() has to claim the instance for the dereference below to hold.
        scene->root().createChild("DialogManager").addComponent<DialogManager>();
    }
    return *instance;
}

void DialogManager::awake() {
    claimInstance(this, /*keepAcrossScenes=*/false);
}

void DialogManager::onDestroy() {
    activeDialogs.clear();
    releaseInstance(this);
}

Dialog& DialogManager::AddDialog(std::unique_ptr<Dialog> dialog) {
    // The record calls back into its manager for tweens, the default root and the active list, so
    // this is set before anyone can show it. The returned reference stays valid when more records
    // are added, since the vector moves just the owning pointers.
    dialog->manager = this;
    dialogs.push_back(std::move(dialog));
    return *dialogs.back();
}

Dialog* DialogManager::findDialog(DialogTypes type) const {
    for (const auto& d : dialogs) {
        if (d->Type == type) {
            return d.get();
        }
    }
    return nullptr;
}

eng::Node* DialogManager::DefaultRoot() const {
    // The manager's own scene: one built behind the loading screen is not the active one yet.
    eng::Scene* scene = node().scene();
    if (scene == nullptr) {
        scene = eng::Engine::current().scenes().activeScene();
    }
    eng::Node* root = scene ? scene->root().findDeep(defaultRoot) : nullptr;
    if (!root) {
        eng::Log::warning("no \"", defaultRoot, "\" in the scene; dialogs go under the dialog manager");
        root = &node();
    }
    return root;
}

void DialogManager::showDialog(DialogTypes dialogType, bool withSubObjectsTween) {
    showDialog(dialogType, nullptr, withSubObjectsTween);
}

// A type without a record is ignored silently.
void DialogManager::showDialog(DialogTypes dialogType, eng::Node* parent, bool withSubObjectsTween) {
    Dialog* dialog = findDialog(dialogType);
    if (!dialog) {
        return;
    }
    // Only the first build uses the parent; no parent means the default root, found when building.
    dialog->Parent = parent;
    dialog->setTitle();
    dialog->show(withSubObjectsTween);
}

void DialogManager::hideDialog(DialogTypes dialogType) {
    if (Dialog* dialog = findDialog(dialogType)) {
        dialog->hide();
    }
}

Dialog* DialogManager::getActiveDialog(DialogTypes dialogType) const {
    for (Dialog* d : activeDialogs) {
        if (d->Type == dialogType) {
            return d;
        }
    }
    return nullptr;
}

// Duplicates are judged by type and not by pointer, so a second record of a listed type is not
// added.
void DialogManager::AddActiveDialog(Dialog* dialog) {
    if (!getActiveDialog(dialog->Type)) {
        activeDialogs.push_back(dialog);
    }
}

void DialogManager::RemoveActiveDialog(DialogTypes dialogTypes) {
    std::erase_if(activeDialogs, [dialogTypes](Dialog* d) { return d->Type == dialogTypes; });
}

void DialogManager::CloseApplication() {
    engine().input().requestQuit();
}
