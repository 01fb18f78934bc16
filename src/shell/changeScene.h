// A scene change behind a button or started by itself: the play button of the main menu (which first
// needs a life and a network) and the automatic moves of the start-up scenes.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class changeScene : public eng::Component {
public:
    // Scene settings.
    std::string sceneName;
    bool changeAutomatically = false;
    float changeSceneDelay = 0;  // seconds before an automatic change; 0 = at once

    // CheckIfIsMainMenu, then Init.
    void start() override;

    // In the main menu: the menu's start-up work (the daily reward).
    void CheckIfIsMainMenu();
    // Starts the automatic change when changeAutomatically is set.
    void Init();
    // Routes and loads the next scene. From the main menu: without a life the energy store opens, without
    // a network the no-internet dialog (its retry presses play again), otherwise the match loads.
    void OnClick();

private:
    bool InMainMenu() const;
    void ShowNoInternetDialog();
    void RetryFromNoInternetDialog();
    void LoadNextScene(const std::string& name);
};
