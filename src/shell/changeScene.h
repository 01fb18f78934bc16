// A scene change: the play button, the splash screen's automatic move on, the result screen's way back.
// OnClick routes by the active scene (the first run's intro, the tutorial match, the energy and network
// the play button needs) and goes through the loading screen, telling the music player.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class changeScene : public eng::Component {
public:
    // Settings.
    std::string sceneName;             // the scene to load; the splash and intro scenes route it
    bool changeAutomatically = false;  // whether the change starts by itself (Init)
    float changeSceneDelay = 0;        // seconds before an automatic change; 0 = at once

    void start() override;

    // When the active scene is the main menu, the start-up controller hears of it (the daily reward).
    void CheckIfIsMainMenu();
    void Init();
    // Routes and loads the next scene; false when the change stopped (a dialog opened instead, or the
    // scene is unknown).
    bool OnClick();
    // Set from the command line (--demo): the splash screen opens free play's demo instead of the menu.
    static inline bool startWithDemo = false;

    static constexpr const char* kSplash = "splashScreen";
    static constexpr const char* kIntro = "intro";
    static constexpr const char* kMenu = "mainMenu";
    static constexpr const char* kMatch = "mainGame";

private:
    bool RouteFromMainMenu();
    void ShowNoInternetDialog();
    // The retry presses play again once the network is back; until then the dialog stays.
    void RetryFromNoInternetDialog();
};
