// The loading screen's routine and its bar.
#include "shell/LoadingSceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/FillSprite.h"
#include "platform/scene/Engine.h"
#include "platform/ui/GroupFade.h"

namespace {
// Carries a scene change across two scenes: LoadScene stores the target name in a static and opens
// the loading scene, whose component reads it in start and runs LoadingRoutine. The routine sets
// only the bar's goal in _fillTarget, and update moves the bar towards it. The routine then waits
// for the bar to be full before it fades the parts and activates the loaded scene.
constexpr const char* kDefaultScene = "mainGame";
constexpr float kPrepared = 0.9f;  // an asynchronous load waits here for its activation
}  // namespace

bool LoadingSceneManager::LoadScene(const std::string& sceneToLoad) {
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    // Both names are checked before anything is stored, so a refused call leaves the earlier
    // target in place.
    if (!scenes.hasScene(sceneToLoad) || !scenes.hasScene(LoadingScreenSceneName)) {
        eng::Log::error("LoadingSceneManager: no scene named \"",
                        scenes.hasScene(sceneToLoad) ? LoadingScreenSceneName : sceneToLoad,
                        "\" is registered; staying in \"", scenes.activeSceneName(), "\"");
        return false;
    }
    _sceneToLoad = sceneToLoad;
    scenes.loadScene(LoadingScreenSceneName);
    return true;
}

float LoadingSceneManager::fill() const {
    return progressFill != nullptr ? progressFill->fillAmount : 0.0f;
}

void LoadingSceneManager::start() {
    if (_sceneToLoad.empty()) {
        _sceneToLoad = kDefaultScene;
    }
    engine().clock().setTimeScale(1);  // a paused match left behind must not slow the loading down
    startRoutine(LoadingRoutine());
}

void LoadingSceneManager::update() {
    if (progressFill == nullptr) {
        return;
    }
    // The bar follows the load but never jumps: at most ProgressBarSpeed per second, never past it.
    const float step = ProgressBarSpeed * static_cast<float>(engine().clock().deltaTime());
    float& amount = progressFill->fillAmount;
    // Clamping to the target makes the bar land on it exactly, which the routine's wait for 1
    // needs. At speed 2 a frame of 0.1 s moves 0.2: from 0.6 towards 0.9 it goes to 0.8, then 0.9.
    amount =
        amount < _fillTarget ? std::min(_fillTarget, amount + step) : std::max(_fillTarget, amount - step);
}

eng::Routine LoadingSceneManager::LoadingRoutine() {
    if (progressFill != nullptr) {
        progressFill->fillAmount = 0;
    }
    _fillTarget = 0;
    load_ = engine().scenes().loadSceneAsync(_sceneToLoad);
    // Set before the first wait, or the new scene could take over while the bar is still filling.
    load_->allowSceneActivation = false;
    while (load_->progress < kPrepared) {
        _fillTarget = load_->progress;
        co_await eng::NextFrame{};
    }
    _fillTarget = 1;
    // Without a bar fill() stays 0, so the pointer test is what keeps this loop from waiting for
    // ever.
    while (fill() < 1 && progressFill != nullptr) {
        co_await eng::NextFrame{};
    }
    if (LoadingProgressBar != nullptr) {
        LoadingProgressBar->fadeTo(0, kPartsFadeDuration);
    }
    if (LoadingAnimation != nullptr) {
        LoadingAnimation->fadeTo(0, kPartsFadeDuration);
    }
    // The two waits must cover the fades started above: by default 0 + 0.2 s against 0.1 s.
    co_await eng::WaitSeconds{LoadCompleteDelay};
    co_await eng::WaitSeconds{ExitFadeDuration};
    load_->allowSceneActivation = true;
}
