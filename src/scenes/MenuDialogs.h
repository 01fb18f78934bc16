// The main menu's dialogs: the dimmed background, the settings, the profile with its statistics, the exit
// question and the no-internet notice, and the keeper of every menu dialog template (page builders add
// theirs through Keep).
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"

class DialogManager;

class MenuDialogs : public eng::Component {
public:
    // Builds the templates (kept outside the scene by this component) and the records on `manager`.
    static MenuDialogs& Build(eng::Node& owner, DialogManager& manager);

    // Keeps a dialog template for as long as the scene lives and returns it.
    eng::Node& Keep(std::unique_ptr<eng::Node> templ);

private:
    std::vector<std::unique_ptr<eng::Node>> templates_;
};
