// The guided first match: the mascot Tolmek explains the game state by state, the first 18 lines of the
// 3 x 3 board follow a script (the player's line blinks as a hint, the computer plays its own lines), and
// then the rest of the board, the battle and the results are a normal match.
#pragma once

#include <string>
#include <vector>

#include "match/MatchTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace eng {
class Animator;
class Label;
class Node;
class SkeletonAnimation;
class TapArea;
}  // namespace eng

enum class TutorialState {
    Welcome = 0,
    ThisIsYourArmy = 1,
    Duty = 2,
    Enemy = 3,
    EnemyComeBack = 4,
    GetReady = 5,
    Learning = 6,
    NeedGround = 7,
    FirstLine = 8,
    NowAIPlays = 9,
    Drag = 10,
    GetIt = 11,
    FirstSoldier = 12,
    Prize = 13,
    SecondSoldier = 14,
    ThirdSoldier = 15,
};
inline constexpr int kTutorialStateCount = 16;

enum class TolmekAnimation { idle_PlayerOne = 0, Talking = 1 };

// One scripted line of the tutorial board and the side that plays it.
struct StaticBoardFilling {
    XY coord;
    LineSide lineSide = LineSide::Top;
    PlayersSide owner = PlayersSide::PlayerOne;
};

// One per match scene (TutorialManager::instance while it lives); inert in a normal match.
class TutorialManager : public eng::Component, public eng::SingleInstance<TutorialManager> {
public:
    static constexpr int kScriptLength = 18;

    // Scene settings: the objects the tutorial shows, hides and animates. Any of them may be missing.
    eng::Node* cameraObject = nullptr;  // carries the camera animator ("CameraState")
    eng::SkeletonAnimation* tolmekArmature = nullptr;
    eng::Node* backgroundTexture = nullptr;  // carries the background animator ("BackgroundState")
    std::vector<eng::Label*> texts;          // one per TutorialState, by the state's value
    std::vector<eng::Label*> battleStartedTexts;
    std::vector<eng::Node*> disableTheseOnStart;
    std::vector<eng::Node*> disableTheseOnToturialEnemyEnd, enableTheseOnTuturialEnemyEnd;
    std::vector<eng::Node*> disableTheseOnTuturialEnemyEndSecondPhase,
        enableTheseOnTuturialEnemyEndSecondPhase;
    eng::Node* tutorialParent = nullptr;
    eng::Node* tutorialUIParent = nullptr;
    eng::Node* dimScreenThisIsYourArmy = nullptr;
    eng::Node* firstGroundAndSoldierDim = nullptr;
    eng::Node* secondSoldierDim = nullptr;
    eng::Node* thirdSoldierDim = nullptr;
    eng::Node* nextTutorialBtn = nullptr;
    std::vector<eng::Node*> realCastles, tutorialCastles;
    std::vector<StaticBoardFilling> staticBoardFillings;  // steps 0 to 17
    eng::TapArea* managerCollider = nullptr;              // full screen; a tap advances the text
    // Delays of the state actions, in seconds.
    float mascotTalkDuration = 1;
    float mascotFadeDuration = 0.5f;

    // State.
    TutorialState tutorialState = TutorialState::Welcome;
    eng::Animator* cameraAnimator = nullptr;
    eng::Animator* backgroundAnimator = nullptr;
    bool getClick = true;
    int currentStaticStep = -1;

    void awake() override;
    void onDestroy() override;

    // The match scene's start, before the match opens: in tutorial mode shows the tutorial, rebuilds
    // the players and overwrites them for the scripted opponent; otherwise hides every tutorial object.
    void StartTutorial();

    bool IsStaticToturialStarted() const { return currentStaticStep != -1; }
    bool IsDynamicToturialStarted() const { return currentStaticStep > kScriptLength - 1; }
    bool IsUserTurn() const;
    PlayersSide GetPlayerTurn() const;

    // The player's click in the scripted phase: only the step's own line, on the player's turn, while
    // taps are accepted; everything else is ignored.
    void LineClicked(XY coords, LineSide lineSide);
    // Plays the current scripted line for the side to move and moves the script on once the board took it.
    void FillNextLine();
    void StaticTutorialStarted();
    void BattleIsStarting();

    void NextTutorial();
    void UpdateTutorial();
    void SetTextState();
    void DisableAllTexts();
    void EnableGetClick();
    void EnableFirstSoldier();
    // A tap on managerCollider or on the next button.
    void ScreenTapped();
    // Throws std::out_of_range naming "animation" for a value that is not a TolmekAnimation.
    void ChangeTolmekAnimation(TolmekAnimation animation);

    // The castle health, army and name of the scripted match; alsoCastleObject also sets the battlefield
    // castle's current health.
    void OverWritePlayerOne(bool alsoCastleObject);
    void OverWritePlayerTwo(bool alsoCastleObject);
    void OverWriteLastActionColor();

    void HighLightCurrentLine();
    void StopHighLightingCurrentLine();
    void HighLightTheBox(XY coord);
    void StopHighLightingTheBox(XY coord);

private:
    static void Show(eng::Node* node, bool shown);
    static void ShowAll(const std::vector<eng::Node*>& nodes, bool shown);
    void StopHighLightingLine(XY coord, LineSide side);
    void SetCurrentLineMeshShown(bool shown);
    void StateActions();
    void OverWritePlayer(PlayersSide side, int castleHealth, bool alsoCastleObject);
};
