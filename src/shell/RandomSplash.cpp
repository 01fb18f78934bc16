// Choosing the splash picture.
#include "shell/RandomSplash.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

// Draws a random index and gives the sprite the path stored there; without a sprite or any path it
// warns and changes nothing.
void RandomSplash::start() {
    if (uiTexture == nullptr || splashTextures.empty()) {
        eng::Log::warning("RandomSplash: no picture to choose from");
        return;
    }
    // Relies on Range leaving out its upper bound: three pictures give 0, 1 or 2.
    const int index = eng::Random::Range(0, static_cast<int>(splashTextures.size()));
    uiTexture->picture = splashTextures[static_cast<size_t>(index)];
}
