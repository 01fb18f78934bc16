// The in-match head-up display: the opening of a match (castle fly-over, the roulette that picks the
// starting side, the starter announcement, the 3-2-1 count-down), whose turn it is, both turn time bars,
// the screen flash and shield that open the battle, and the camera shakes on hits. It decides nothing:
// the match controller tells it what to show and is called back when the opening is over.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "match/MatchTypes.h"
#include "platform/core/Color.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace eng {
class Animator;
class Camera;
class FillSprite;
class Label;
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class HudManager : public eng::Component, public eng::SingleInstance<HudManager> {
public:
    // --- settings and elements of the scene -------------------------------------------------------------
    float tweenCameraDuration = 3;
    float playerSideChangeTweenDuration = 7;
    float starterPlayerDialogueShowDuration = 2;
    std::array<eng::FillSprite*, 2> playersTimeLimitSprite{};
    float uiIndicatorTweenDuration = 0.4f;
    eng::Node* main3DCamera = nullptr;  // carries the battlefield Camera
    eng::Node* main2DCamera = nullptr;  // the camera rig the fly-over moves
    eng::Animator* camera2DAnimator = nullptr;
    eng::Label* countDownLabel = nullptr;
    float cameraShowingCastleAnimDuration = 2;
    // A friend match's opening: the castles, then the roulette (and the starter's dialogue after it).
    float friendCastlesDuration = 1;
    float friendRouletteDuration = 3;
    std::array<eng::Node*, 2> flags{};
    std::array<eng::Label*, 2> textLabels{};
    std::array<eng::Sprite*, 2> sprites{};
    std::array<eng::TweenId, 6> uiIndicatorTweenId{-1, -1, -1, -1, -1, -1};
    std::vector<eng::Node*> playersProgressBars;
    eng::Node* pauseButtonGo = nullptr;
    std::vector<eng::Vec3> defaultScales;
    std::vector<eng::Color> defaultColors;
    eng::TweenId cameraTweenId = -1, playerSideTweenId = -1;
    bool playSideSelectionAnimBreakCondition = false;
    std::vector<eng::TweenId> timeLimitTweensIds;
    eng::Vec3 main2DCameraDefaultPosition, main3DCameraDefaultPosition;
    eng::Node* screenFlashGO = nullptr;
    eng::Node* battleStartShield = nullptr;  // carries a SkeletonAnimation
    eng::Vec3 battleStartShieldGoalScaleVector{1, 1, 1};
    eng::Node* shieldOutOfScreenPos = nullptr;

    // The dialogs and the battle, wired by the scene (the starter dialog, the war horn).
    std::function<void()> showStarterDialog;
    std::function<void()> hideStarterDialog;
    std::function<void()> playWarHorn;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // --- called by the match controller and the battle -------------------------------------------------
    void DoGameplayStartHudAnims();
    void UpdatePlayerHud(PlayersSide playerSideTurn);
    // The side's bar from `from` of it (full by default) down to empty in `duration` seconds.
    void TweenTimeBar(PlayersSide currentPlayerSide, float duration, float from = 1);
    void FillTimeBar();
    void Reset();
    void PlayStartGameShieldAnimation(float animDuration);
    eng::TweenId shakeCamera();
    eng::TweenId shakeCameraInYDirections();
    eng::TweenId shakeCameraInAllDirections();
    eng::TweenId shakeCamera(bool xDirection, bool yDirection, bool zDirection);
    void resetCamerasPosition();
    void HideStarterDialogue();
    void TogglePlayersProgressBars(bool value);
    void TogglePauseButton(bool value);

    // --- steps ------------------------------------------------------------------------------------------
    void screenFlash();
    void screenFlashDisable();
    void FadeInAnimation(const std::string& animName);
    void DisableShield();
    void CameraShowCastles();
    void setCamerasDefaultPosition();
    void TweenCameraFarClip(float duration, float delay);

    // The shake curve through (0, 0), (0.25, 1), (0.75, -1), (1, 0) with flat Hermite segments.
    static float ShakeCurve(float t);
    // True from DoGameplayStartHudAnims until the call-back.
    bool openingRunning() const { return openingRunning_; }

private:
    eng::Routine showGameStartingHUDs();
    eng::Routine PlaySideSelectionAnim(float duration, float delay);
    eng::Routine ShowStarterDialogue(float duration);
    eng::Routine PlayCountDown();
    void GameplayStartHudAnimsFinished();
    eng::Vec3 LargeFlagScale() const;
    eng::Vec3 NormalFlagScale() const;
    eng::Camera* camera3D() const;

    bool openingRunning_ = false;
    bool camerasRecorded_ = false;
    float rouletteWait_ = 0.01f;
};
