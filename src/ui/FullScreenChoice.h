// The full-screen button of the settings: a tap switches the window between full screen and a window
// (as F11 does), and the button shows selected while the game fills the screen. Hidden where the game
// cannot be anything but full screen (a phone) or has no window.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace eng {
class Button;
class Renderer;
}  // namespace eng

class FullScreenChoice : public eng::Cloneable<FullScreenChoice> {
public:
    // Scene settings: the button's pictures (the button is on this component's node).
    std::string selectedPicture;
    std::string normalPicture;

    FullScreenChoice() = default;
    FullScreenChoice(const FullScreenChoice& other);  // the settings only

    void start() override;
    // Follows a switch made another way (F11, Alt+Enter) while the settings are open.
    void update() override;
    void Toggle();

private:
    void Show(bool fullscreen);

    eng::Renderer* renderer_ = nullptr;
    eng::Button* button_ = nullptr;
    bool shown_ = false;
};
