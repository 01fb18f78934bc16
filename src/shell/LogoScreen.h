// The first scene's logo: after a pause its pictures fade in together, and a moment after the fade the
// splash scene is loaded directly (not through the loading screen).
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {
class Sprite;
}

class LogoScreen : public eng::Component {
public:
    // Settings.
    float firstDelay = 0.5f;            // seconds before the fade starts
    float tweenDuration = 1;            // seconds of the fade
    float extraDelayAfterTween = 0.8f;  // seconds from the end of the fade to the scene change
    std::vector<eng::Sprite*> tweenThese;
    std::string nextScene = "splashScreen";

    void start() override;

    void StartTweens();
    void DoAlphaTween(eng::Sprite& uiSprite);
    void LoadNextScene();

private:
    void ScheduleNextScene();
};
