// The dialogs of the match scene: the templates of the connection loss, win, lose, confirmation, pause
// menu and starter dialogs, the dimmed background, and their records on the scene's DialogManager.
#pragma once

#include <memory>
#include <vector>

#include "match/MatchSceneParts.h"
#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

class DialogManager;

class MatchDialogs : public eng::Component {
public:
    // Builds the templates (kept outside the scene by this component) and the records on `manager`.
    static MatchDialogs& Build(eng::Node& owner, DialogManager& manager);

    static DialogTypes TypeOf(MatchDialog dialog);

private:
    // The dialogs' pictures and texts made ready, so that the first opening of each dialog draws
    // without a hitch. Called by Build, inside the scene's building behind the loading screen: a
    // component's start() would be the scene's first shown frame, which this made 60-75 ms long.
    void PrepareTemplates();
    eng::Node& Keep(std::unique_ptr<eng::Node> templ);
    std::vector<std::unique_ptr<eng::Node>> templates_;
};
