// A game controller that exists only inside SDL.
#include "support/VirtualController.h"

namespace dc::test {

// Attaches a virtual controller to SDL and detaches it on unplug or destruction. The device index
// serves for detaching, and a negative one means nothing is attached. The instance id serves for
// finding the joystick, since it stays the same when device indices shift.
VirtualController::VirtualController(const char* name) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one low bit per button, as 3 buttons would give binary 111.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0)
        id_ = SDL_JoystickGetDeviceInstanceID(index_);
}

VirtualController::~VirtualController() {
    unplug();
}

bool VirtualController::unplug() {
    if (index_ < 0)
        return true;
    const bool done = SDL_JoystickDetachVirtual(index_) == 0;
    // Cleared whatever the result, so the destructor does not detach a second time.
    index_ = -1;
    return done;
}

SDL_Joystick* VirtualController::joystick() const {
    // SDL finds only opened joysticks by instance id, so the device must be opened before the
    // setters can reach it.
    return attached() ? SDL_JoystickFromInstanceID(id_) : nullptr;
}

void VirtualController::setButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick(), button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualController::setAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick(), axis, value);
}

}  // namespace dc::test
