// Keeping the device's screen from dimming or locking while the game runs.
#pragma once

namespace eng {

class ScreenAwake {
public:
    // true: the screen never dims or locks while the game runs; false: the system's own timeout applies.
    static void set(bool keepAwake);
    static bool isKeptAwake();
};

}  // namespace eng
