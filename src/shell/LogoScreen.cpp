// The logo's fade and the move on to the splash scene.
#include "shell/LogoScreen.h"

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"

namespace {
// Runs a timed chain: start makes the pictures transparent and waits, StartTweens fades them in,
// and the end of a fade schedules LoadNextScene. The timers are known by these names, which lets
// ScheduleNextScene see whether the change is already pending.
constexpr const char* kStartTweens = "StartTweens";
constexpr const char* kLoadNextScene = "LoadNextScene";
}  // namespace

void LogoScreen::start() {
    for (eng::Sprite* sprite : tweenThese) {
        sprite->color.a = 0;
    }
    invoke(kStartTweens, firstDelay, [this] { StartTweens(); });
}

void LogoScreen::StartTweens() {
    if (tweenThese.empty()) {
        // Nothing to show must not keep the game on an empty screen.
        eng::Log::warning("LogoScreen: no logo pictures; moving on");
        // The fade's time is added, so an empty logo lasts as long as a shown one: 1 + 0.8 = 1.8 s
        // by default.
        invoke(kLoadNextScene, tweenDuration + extraDelayAfterTween, [this] { LoadNextScene(); });
        return;
    }
    for (eng::Sprite* sprite : tweenThese) {
        DoAlphaTween(*sprite);
    }
}

void LogoScreen::DoAlphaTween(eng::Sprite& uiSprite) {
    eng::Sprite* sprite = &uiSprite;
    tweenFloat(0, 1, tweenDuration, [sprite](float alpha) { sprite->color.a = alpha; },
               {.onComplete = [this] { ScheduleNextScene(); }});
}

void LogoScreen::ScheduleNextScene() {
    // Each picture's fade ends with this call; the first one sets the timer and the others find it
    // pending.
    if (!isInvoking(kLoadNextScene)) {
        invoke(kLoadNextScene, extraDelayAfterTween, [this] { LoadNextScene(); });
    }
}

void LogoScreen::LoadNextScene() {
    if (!engine().scenes().hasScene(nextScene)) {
        eng::Log::error("LogoScreen: no scene named \"", nextScene, "\" is registered");
        return;
    }
    engine().scenes().loadScene(nextScene);
}
