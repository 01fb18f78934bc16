// The match scene's pause control: the back key (Escape on the desktop) and the pause button open or
// close the in-game pause menu through the match controller, which allows it only during board play,
// a turn switch and the battle.
#pragma once

#include "platform/scene/Component.h"

class InGamePauseMenuDialogLuncher : public eng::Component {
public:
    void update() override;
    // For the pause button.
    void ShowExitDialogue();
};
