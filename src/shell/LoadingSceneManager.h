// The loading screen that every scene change but the first passes through: it loads the next scene in
// the background, fills its bar no faster than ProgressBarSpeed, fades its parts out and only then
// lets the loaded scene take over.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace eng {
class FillSprite;
class GroupFade;
struct AsyncSceneLoad;
}  // namespace eng

class LoadingSceneManager : public eng::Component {
public:
    static inline const std::string LoadingScreenSceneName = "loading";
    static inline std::string _sceneToLoad = "mainGame";  // the scene the loading screen loads next

    // Settings.
    float ProgressBarSpeed = 2;                    // fill units per second
    float ExitFadeDuration = 0.2f;                 // seconds
    float LoadCompleteDelay = 0;                   // seconds the full bar stays before the exit fade
    eng::GroupFade* LoadingProgressBar = nullptr;  // the group holding the bar
    eng::FillSprite* progressFill = nullptr;       // the bar itself (fill amount 0..1)
    eng::GroupFade* LoadingAnimation = nullptr;    // shown while loading

    float _fillTarget = 0;

    static constexpr float kPartsFadeDuration = 0.1f;  // the bar and the animation fade out together

    // Remembers the target and opens the loading screen. A name no scene is registered under is an
    // error in the log, and the game stays where it is (returns false).
    static bool LoadScene(const std::string& sceneToLoad);

    // The load in progress (null before the screen started).
    const eng::AsyncSceneLoad* load() const { return load_.get(); }
    float fill() const;

    void start() override;
    void update() override;

private:
    eng::Routine LoadingRoutine();

    std::shared_ptr<eng::AsyncSceneLoad> load_;
};
