// Keeps animations still while a dialog covers them: a still screen under a dialog is then drawn once,
// not on every frame (the play button's breathing behind the settings cost 5 % of a core).
#pragma once

#include <vector>

#include "platform/scene/Component.h"

class PauseUnderDialogs : public eng::Component {
public:
    // Disabled while any dialog of the scene's DialogManager is open, enabled again when none is. They
    // must live at least as long as this component (components of the same node or its children).
    std::vector<eng::Component*> paused;

    void update() override;

private:
    bool covered_ = false;
};
