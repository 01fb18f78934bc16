// The dialogs of one scene: the records of every kind the scene offers and the list of those open.
// Dialogs are not a stack; any number of kinds can be open at once, each at most once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"
#include "ui/Dialog.h"

class DialogManager : public eng::Component, public eng::SingleInstance<DialogManager> {
public:
    const eng::Node* backgroundTemplate = nullptr;
    std::vector<std::unique_ptr<Dialog>> dialogs;
    std::vector<Dialog*> activeDialogs;
    std::string defaultRoot = "UI Root";

    // The scene's manager; created empty on a node of its own when the scene has none.
    static DialogManager& Instance();

    // Adds a record (the scene's configuration); the first record of a kind wins at look-up.
    Dialog& AddDialog(std::unique_ptr<Dialog> dialog);
    Dialog* findDialog(DialogTypes type) const;

    void showDialog(DialogTypes dialogType, bool withSubObjectsTween);
    void showDialog(DialogTypes dialogType, eng::Node* parent, bool withSubObjectsTween);
    void hideDialog(DialogTypes dialogType);
    Dialog* getActiveDialog(DialogTypes dialogType) const;
    const std::vector<Dialog*>& getActiveDialogs() const { return activeDialogs; }
    void AddActiveDialog(Dialog* dialog);
    void RemoveActiveDialog(DialogTypes dialogTypes);
    void CloseApplication();

    // The object under which dialogs go when no parent is given.
    eng::Node* DefaultRoot() const;

    void awake() override;
    void onDestroy() override;
};
