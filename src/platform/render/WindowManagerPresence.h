// Whether a window manager runs for a window: without one (a bare X server, a kiosk) nobody makes a
// window full screen when SDL asks, and SDL believes the display-sized window it asked for anyway.
#pragma once

struct SDL_Window;

namespace eng {

// False only on an X11 display without a window manager; true on every other window system.
bool windowManagerPresent(SDL_Window* window);

}  // namespace eng
