// The back key in the main menu (Escape on the desktop): the first press asks whether to leave the game,
// a second press closes the question, and confirming it quits.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class ExitFromApp : public eng::Component {
public:
    bool dialogIsOpen = false;

    void update() override;

    void ShowExitDialogue();
    void OpenDialog();
    void CloseDialog();
    // The exit dialog's confirmation (the text is not used).
    void Exit(const std::string& text);
};
