// The start-up check on the splash screen: a reachable network first (the no-internet dialog waits
// for one), then the edition's way to the next scene: the store edition decides from the stored
// nickname whether the intro is shown; the other edition takes the nickname from the account server
// (the failed-talking-to-server dialog retries). Lives for the whole run; also hears of every main menu.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class changeScene;

class StartupCheck : public eng::Component, public eng::SingleInstance<StartupCheck> {
public:
    bool isChecking = false;  // true while a check runs (and after the store edition's check)

    // The running instance; created on the persistent root when there is none.
    static StartupCheck& Get();

    void awake() override;
    void start() override;
    void onDestroy() override;

    void MainBody();
    bool IsInternetConnected() const;
    void ShowNoInternetDialog();
    void RetryCheckingInternet();

    void SetOurNickNameSameAsServerUserName(const std::string& text);
    void FailedGettingUserNameFromServe(const std::string& errorCode);
    void RetryTalkingToServer();
    void UpdateNickNameOnDB(const std::string& nickname);

    // Each time a main menu starts: the daily reward, when it is due.
    void MainMenuSceneIsLoaded();

    // The splash scene's scene change (looked up in the active scene: the splash scene ends, this does not).
    changeScene* SplashSceneChange() const;

private:
    void StartAutomaticSceneChange();
};
