// The opponent search screen: the match controller builds the players at once, while the screen
// cycles random opponent pictures, names and flags, then shows the real opponent, fills a loading bar
// and opens the match. Losing the internet before the opponent is found leads back to the main menu.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

class OnlineSearch : public eng::Component {
public:
    // Settings (the search scene's).
    eng::AudioSource* audioSource = nullptr;
    std::string opponentFoundAudioClip;
    std::string opponentRandomChangeSFXAudioClip;
    float minSearchTimeDuration = 3;  // seconds
    float maxSearchTimeDuration = 6;
    float minLoadTimeDuration = 0;  // kept with the scene's settings; the search does not use them
    float maxLoadTimeDuration = 0;
    float minLoadStepAmount = 0.05f;  // one loading-bar step: both the fill added and the seconds waited
    float maxLoadStepAmount = 0.25f;
    eng::FillSprite* fillerProgressBar = nullptr;  // its parent node is shown and hidden as a whole
    std::vector<eng::Node*> disableOnSearchFinished;
    std::vector<eng::Node*> enableOnSearchFinished;
    eng::Sprite* characterSprite = nullptr;
    eng::Label* characterNameLabel = nullptr;
    eng::Sprite* characterFlagSprite = nullptr;

    bool searchIsFinished = false;

    // The device's internet reachability. Unset: NetworkCoreManager's checkForConnection.
    std::function<bool()> checkForConnection;
    // The main camera's scene change (sets its sceneName, then OnClick). Unset: the engine loads it.
    std::function<void(const std::string&)> changeScene;

    static constexpr double kConnectionCheckPeriod = 0.1;  // seconds
    static constexpr const char* kOpponentPictures[] = {"knights", "ninjas", "persian", "vikings",
                                                        "vildings"};

    void start() override;
    void onDestroy() override;

    void StartSearch();
    void CheckConnection();
    void chooseRandomOpponent();
    void SearchFinished();
    void LoadNextScene();
    void LoadMainMenu();
    void ToggleProgressFiller(bool show);

private:
    void ConnectionLost();
    void ToggleSearchFinishedObjects();
    eng::Routine AddFillerProgress();
    void ChangeScene(const std::string& sceneName);

    // Lets a dialog listener that outlives this screen know it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
