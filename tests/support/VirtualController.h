// A game controller that exists only inside SDL: tests plug it in, press its buttons and lean its stick,
// and the real SDL pump sees it as a player's gamepad.
#pragma once

#include <SDL.h>

namespace dc::test {

class VirtualController {
public:
    // Plugged in at once; attached() is false (and SDL_GetError says why) when SDL refuses it.
    explicit VirtualController(const char* name);
    // Pulls it out, unless unplug() already did.
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool attached() const { return index_ >= 0; }
    // False when SDL refuses.
    bool unplug();
    // Only once the pump has opened the controller (the frame after it was plugged in).
    void setButton(SDL_GameControllerButton button, bool down);
    void setAxis(SDL_GameControllerAxis axis, Sint16 value);

private:
    SDL_Joystick* joystick() const;

    int index_ = -1;
    SDL_JoystickID id_ = -1;
};

}  // namespace dc::test
