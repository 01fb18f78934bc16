// The screen saver switch of SDL (on Android it holds the screen-on flag of the window).
#include "platform/device/ScreenAwake.h"

#include <SDL.h>

namespace eng {
namespace {
bool g_keptAwake = false;
}

void ScreenAwake::set(bool keepAwake) {
    g_keptAwake = keepAwake;
    // The hint covers a video system started later; the call covers the running one.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, keepAwake ? "0" : "1");
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool ScreenAwake::isKeptAwake() {
    return g_keptAwake;
}

}  // namespace eng
