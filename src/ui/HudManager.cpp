// The in-match HUD.
#include "ui/HudManager.h"

#include <string>

#include "match/GameplayManager.h"
#include "platform/render/Animator.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace {
// Label colour of the side to move. The other side's label goes back to the colour recorded in
// start().
const eng::Color kTurnYellow{1, 0.92156863f, 0.015686275f, 1};

bool InTutorial() {
    return GameplayManager::instance != nullptr && GameplayManager::instance->IsInTutorialMode();
}

// Without a controller PlayerOne counts as the side to move, so the indicators can still be drawn.
PlayersSide CurrentSide() {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetCurrentPlayerSide()
                                                : PlayersSide::PlayerOne;
}

// The clip comes as a pointer to a member, so its name is read from the controller only after the
// null check. `looping` matters only when withLoopFlag is true; otherwise the one-argument
// PlaySound is called and the value is ignored.
void PlayMatchSound(const std::string GameplayManager::*clip, bool looping, bool withLoopFlag) {
    GameplayManager* g = GameplayManager::instance;
    if (g == nullptr) {
        return;
    }
    if (withLoopFlag) {
        g->PlaySound(g->*clip, looping);
    } else {
        g->PlaySound(g->*clip);
    }
}
}  // namespace

void HudManager::awake() {
    // The HUD's elements belong to the match scene, so it lives with that scene.
    claimInstance(this, false);
}

void HudManager::onDestroy() {
    releaseInstance(this);
}

void HudManager::start() {
    // The opening may already have moved the cameras (it can start before the HUD does).
    if (!camerasRecorded_) {
        setCamerasDefaultPosition();
    }
    // Both lists get one entry per side even when an element is missing (scale one, white), so an
    // index always means the same side. Clearing first keeps them at two entries if start() runs
    // again.
    defaultScales.clear();
    defaultColors.clear();
    for (int s = 0; s < 2; ++s) {
        defaultScales.push_back(flags[s] != nullptr ? flags[s]->localScale() : eng::Vec3::one());
        defaultColors.push_back(textLabels[s] != nullptr ? textLabels[s]->color : eng::Color::white());
    }
    timeLimitTweensIds = {-1, -1};
}

eng::Vec3 HudManager::NormalFlagScale() const {
    return defaultScales.empty() ? eng::Vec3::one() : defaultScales[0];
}

eng::Vec3 HudManager::LargeFlagScale() const {
    return (defaultScales.size() > 1 ? defaultScales[1] : eng::Vec3::one()) * 1.5f;
}

eng::Camera* HudManager::camera3D() const {
    return main3DCamera != nullptr ? main3DCamera->getComponent<eng::Camera>() : nullptr;
}

// Must run while the cameras are at rest: the shakes add their offsets to these positions and
// resetCamerasPosition returns to them.
void HudManager::setCamerasDefaultPosition() {
    camerasRecorded_ = true;
    if (main2DCamera != nullptr)
        main2DCameraDefaultPosition = main2DCamera->localPosition();
    if (main3DCamera != nullptr)
        main3DCameraDefaultPosition = main3DCamera->localPosition();
}

// --- opening ----------------------------------------------------------------------------------------

void HudManager::DoGameplayStartHudAnims() {
    // A HUD that serves another match starts its roulette afresh.
    playSideSelectionAnimBreakCondition = false;
    openingRunning_ = true;
    // Has to come before CameraShowCastles, whose animation moves the rig; recorded later, a
    // position from the middle of the flight would become the resting place.
    if (!camerasRecorded_) {
        setCamerasDefaultPosition();
    }
    CameraShowCastles();
    startRoutine(showGameStartingHUDs());
}

void HudManager::CameraShowCastles() {
    if (camera2DAnimator != nullptr) {
        camera2DAnimator->play("CameraShowCastles");
    }
}

// With the default settings the usual opening takes 2 s of castles, at least 7 s of roulette, 2 s
// of starter dialogue and 3 s of count-down; a friend match takes 1 s, at least 3 s and 2 s. Both
// ways end in GameplayStartHudAnimsFinished, which hands control back to the match controller.
eng::Routine HudManager::showGameStartingHUDs() {
    // Against a friend the server drew who begins, and its first turn begins when both boards are
    // shown or 15 s after the join: a shorter opening whose roulette lands on the server's choice,
    // without the countdown.
    if (GameplayManager::instance != nullptr && GameplayManager::instance->IsFriendMatch()) {
        co_await eng::WaitSeconds{friendCastlesDuration};
        co_await PlaySideSelectionAnim(friendRouletteDuration, 0);
        TweenCameraFarClip(friendCastlesDuration, 0);
        GameplayStartHudAnimsFinished();
        co_return;
    }
    co_await eng::WaitSeconds{cameraShowingCastleAnimDuration};
    co_await PlaySideSelectionAnim(playerSideChangeTweenDuration, 0);
    // Started but not awaited, so the view opens up while the digits are counted.
    TweenCameraFarClip(tweenCameraDuration, 0);
    co_await PlayCountDown();
    GameplayStartHudAnimsFinished();
}

// Highlights the two sides in turn, ever more slowly. A tween raises the wait between switches
// from 0.05 to 1 s, and its completion sets the flag that ends the loop. InQuart keeps the start
// fast: halfway through, the wait is 0.05 + 0.95 * 0.0625, about 0.11 s.
eng::Routine HudManager::PlaySideSelectionAnim(float duration, float delay) {
    co_await eng::WaitSeconds{delay};
    rouletteWait_ = 0.01f;
    // An earlier roulette's tween left running would write the same wait, and its completion would
    // end this loop too soon.
    cancelTween(playerSideTweenId);
    playerSideTweenId = tweenFloat(
        0.05f, 1, duration, [this](float v) { rouletteWait_ = v; },
        {.ease = eng::Ease::InQuart, .onComplete = [this] { playSideSelectionAnimBreakCondition = true; }});
    PlayMatchSound(&GameplayManager::choosingTurnAudioClip, true, true);
    // The flag is tested only once per pair of switches, so the roulette can outlast `duration` by
    // up to two waits, nearly 2 s at the slow end.
    while (!playSideSelectionAnimBreakCondition) {
        UpdatePlayerHud(PlayersSide::PlayerOne);
        co_await eng::WaitSeconds{rouletteWait_};
        UpdatePlayerHud(PlayersSide::PlayerTwo);
        co_await eng::WaitSeconds{rouletteWait_};
    }
    PlayMatchSound(&GameplayManager::turnChoosedAudioClip, false, true);
    // The loop always stops on PlayerTwo; this puts the highlight on the side that really begins.
    UpdatePlayerHud(CurrentSide());
    co_await ShowStarterDialogue(starterPlayerDialogueShowDuration);
}

// In the tutorial the dialog is not shown, but the wait and the hide call still happen, so the
// opening keeps its length.
eng::Routine HudManager::ShowStarterDialogue(float duration) {
    if (!InTutorial() && showStarterDialog) {
        showStarterDialog();
    }
    co_await eng::WaitSeconds{duration};
    HideStarterDialogue();
}

void HudManager::HideStarterDialogue() {
    if (hideStarterDialog) {
        hideStarterDialog();
    }
}

// Moves the battlefield camera's far plane from 23 to 69. InSine starts gently: halfway through it
// stands at about 36.5. The camera is looked up once, when the tween is set up.
void HudManager::TweenCameraFarClip(float duration, float delay) {
    cancelTween(cameraTweenId);
    eng::Camera* camera = camera3D();
    cameraTweenId = tweenFloat(23, 69, duration,
                               [camera](float v) {
                                   if (camera != nullptr)
                                       camera->farClip = v;
                               },
                               {.ease = eng::Ease::InSine, .delay = delay});
}

eng::Routine HudManager::PlayCountDown() {
    // Without a label the same 3 s pass, so the match does not begin earlier.
    if (countDownLabel == nullptr) {
        co_await eng::WaitSeconds{3};
        co_return;
    }
    eng::Node& labelNode = countDownLabel->node();
    labelNode.setActive(true);
    for (const char* digit : {"3", "2", "1"}) {
        // Each digit grows from nothing to three times its size while it fades out. Both tweens
        // last 1 s, as does the wait below, so one digit is done before the next resets the scale.
        // InQuint holds the fade back: after half a second the alpha is still about 0.97.
        labelNode.setLocalScale({0, 0, 0});
        countDownLabel->text = digit;
        PlayMatchSound(&GameplayManager::countdownAudioClip, false, false);
        scaleTo(labelNode, {3, 3, 3}, 1, {.ease = eng::Ease::OutQuart});
        eng::Label* label = countDownLabel;
        tweenFloat(1, 0, 1, [label](float a) { label->color = eng::Color(1, 1, 1, a); },
                   {.ease = eng::Ease::InQuint});
        co_await eng::WaitSeconds{1};
    }
    labelNode.setActive(false);
}

void HudManager::GameplayStartHudAnimsFinished() {
    TogglePlayersProgressBars(true);
    TogglePauseButton(!InTutorial());
    // Also lets a roulette loop that is still running end at its next test.
    playSideSelectionAnimBreakCondition = true;
    UpdatePlayerHud(CurrentSide());
    // Cleared before the controller is called, so openingRunning() is already false inside its
    // call-back.
    openingRunning_ = false;
    if (GameplayManager::instance != nullptr) {
        GameplayManager::instance->GameplayStartHudAnimsFinished();
    }
}

void HudManager::TogglePlayersProgressBars(bool value) {
    for (eng::Node* bar : playersProgressBars) {
        if (bar != nullptr)
            bar->setActive(value);
    }
}

void HudManager::TogglePauseButton(bool value) {
    if (pauseButtonGo != nullptr) {
        pauseButtonGo->setActive(value);
    }
}

// --- turn indicators and time bars ------------------------------------------------------------------

void HudManager::UpdatePlayerHud(PlayersSide playerSideTurn) {
    // Slots 0-1 hold the flags' tweens, 2-3 the sprites' and 4-5 the labels', each pair indexed by
    // side. The roulette can call again after 0.05 s while a tween lasts 0.4 s by default; without
    // the cancelling, old and new tweens would pull the same element in different directions.
    for (eng::TweenId& id : uiIndicatorTweenId) {
        cancelTween(id);
        id = -1;
    }
    const eng::TweenOptions elastic{.ease = eng::Ease::OutElastic};
    const eng::TweenOptions expo{.ease = eng::Ease::OutExpo};
    for (int s = 0; s < 2; ++s) {
        const bool moving = s == ToIndex(playerSideTurn);
        if (flags[s] != nullptr) {
            uiIndicatorTweenId[s] = scaleTo(*flags[s], moving ? LargeFlagScale() : NormalFlagScale(),
                                            uiIndicatorTweenDuration, elastic);
        }
        if (eng::Sprite* sprite = sprites[s]) {
            // Only the alpha changes, and the tween starts from the current colour, so an
            // interrupted fade goes on without a jump.
            const eng::Color to = sprite->color.withAlpha(moving ? 1.0f : 0.5f);
            uiIndicatorTweenId[2 + s] = tweenColor(
                sprite->color, to, uiIndicatorTweenDuration, [sprite](eng::Color c) { sprite->color = c; },
                expo);
        }
        if (eng::Label* label = textLabels[s]) {
            const eng::Color to = moving ? kTurnYellow : defaultColors[static_cast<size_t>(s)];
            uiIndicatorTweenId[4 + s] = tweenColor(
                label->color, to, uiIndicatorTweenDuration, [label](eng::Color c) { label->color = c; },
                expo);
        }
    }
}

// Leaves neither side marked: both flags at normal scale, both sprites opaque (not half
// transparent, as for a waiting side) and both labels in their recorded colours. The time bars are
// not touched.
void HudManager::Reset() {
    for (eng::TweenId& id : uiIndicatorTweenId) {
        cancelTween(id);
        id = -1;
    }
    for (int s = 0; s < 2; ++s) {
        if (flags[s] != nullptr) {
            scaleTo(*flags[s], NormalFlagScale(), uiIndicatorTweenDuration, {.ease = eng::Ease::OutElastic});
        }
        if (eng::Sprite* sprite = sprites[s]) {
            uiIndicatorTweenId[2 + s] =
                tweenColor(sprite->color, sprite->color.withAlpha(1), uiIndicatorTweenDuration,
                           [sprite](eng::Color c) { sprite->color = c; }, {.ease = eng::Ease::OutExpo});
        }
        if (eng::Label* label = textLabels[s]) {
            tweenColor(label->color, defaultColors[static_cast<size_t>(s)], uiIndicatorTweenDuration,
                       [label](eng::Color c) { label->color = c; });
        }
    }
}

// `duration` is the time for what is left of the bar, not for a full one: from 0.3 with 6 s, it
// runs from 0.3 to empty in 6 s.
void HudManager::TweenTimeBar(PlayersSide currentPlayerSide, float duration, float from) {
    // The list is empty until start() has run, and it is indexed by side below.
    if (timeLimitTweensIds.size() < 2) {
        timeLimitTweensIds = {-1, -1};
    }
    // Both sides' tweens stop, so at most one bar is running down at a time.
    for (eng::TweenId id : timeLimitTweensIds) {
        cancelTween(id);
    }
    eng::FillSprite* bar = playersTimeLimitSprite[static_cast<size_t>(ToIndex(currentPlayerSide))];
    if (bar == nullptr) {
        return;
    }
    // FillTimeBar hides the bars, so the one in use has to be shown again.
    bar->node().setActive(true);
    timeLimitTweensIds[static_cast<size_t>(ToIndex(currentPlayerSide))] =
        tweenFloat(from, 0, duration, [bar](float v) { bar->fillAmount = v; });
}

// The tweens are cancelled first; one still running would overwrite the refilled bar on its next
// step.
void HudManager::FillTimeBar() {
    for (eng::TweenId id : timeLimitTweensIds) {
        cancelTween(id);
    }
    for (eng::FillSprite* bar : playersTimeLimitSprite) {
        if (bar != nullptr) {
            bar->fillAmount = 1;
            bar->node().setActive(false);
        }
    }
}

// --- battle start -----------------------------------------------------------------------------------

void HudManager::screenFlash() {
    if (screenFlashGO == nullptr) {
        return;
    }
    auto* sprite = screenFlashGO->getComponent<eng::Sprite>();
    screenFlashGO->setActive(true);
    struct Step {
        float delay, from, to, duration;
    };
    // All steps are started at once and spaced by their delays, which count from the start of the
    // flash. The last one begins at 0.5 s and ends at 0.6 s.
    static constexpr Step kSteps[] = {{0, 1, 0, 0.05f},   {0.05f, 0, 1, 0.2f}, {0.15f, 1, 0, 0.1f},
                                      {0.3f, 0, 1, 0.1f}, {0.4f, 1, 0, 0.1f},  {0.5f, 0, 1, 0.1f}};
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& s = kSteps[i];
        eng::TweenOptions o{.delay = s.delay};
        // The last entry switches the node off, so it must also be the step that finishes last; a
        // longer one placed before it would go on unseen.
        if (i + 1 == std::size(kSteps)) {
            o.onComplete = [this] { screenFlashDisable(); };
        }
        tweenFloat(
            s.from, s.to, s.duration,
            [sprite](float a) {
                if (sprite != nullptr)
                    sprite->color = eng::Color(1, 1, 1, a);
            },
            o);
    }
}

void HudManager::screenFlashDisable() {
    if (screenFlashGO != nullptr) {
        screenFlashGO->setActive(false);
    }
}

// The shield bounces to its goal scale in animDuration, holds for 0.5 s, then leaves in 1 s. With
// animDuration 1 it starts to leave at 1.5 s and DisableShield runs at 2.5 s.
void HudManager::PlayStartGameShieldAnimation(float animDuration) {
    screenFlash();
    if (battleStartShield == nullptr) {
        return;
    }
    battleStartShield->setActive(true);
    FadeInAnimation("animtion0");
    scaleTo(*battleStartShield, battleStartShieldGoalScaleVector, animDuration,
            {.ease = eng::Ease::OutBounce});
    const eng::Vec3 from = battleStartShield->localPosition();
    // The marker's world position is converted to the space of the shield's parent, since the move
    // works on local positions. Without a marker the target is the shield's own place: it stays
    // put, but the move still runs its time and calls DisableShield.
    const eng::Vec3 to =
        shieldOutOfScreenPos != nullptr
            ? battleStartShield->parent()->inverseTransformPoint(shieldOutOfScreenPos->worldPosition())
            : from;
    moveTo(
        *battleStartShield, to, 1,
        {.ease = eng::Ease::InBack, .delay = animDuration + 0.5f, .onComplete = [this] { DisableShield(); }});
}

// Expects battleStartShield to be set; PlayStartGameShieldAnimation has checked it before calling.
void HudManager::FadeInAnimation(const std::string& animName) {
    if (auto* skeleton = battleStartShield->getComponentInChildren<eng::SkeletonAnimation>()) {
        skeleton->fadeIn(animName, 0, 0, 0);
    }
}

void HudManager::DisableShield() {
    // The horn sounds once the shield is out of sight, and does so even if there is no shield
    // node.
    if (playWarHorn) {
        playWarHorn();
    }
    if (battleStartShield != nullptr) {
        battleStartShield->setActive(false);
    }
}

// --- camera shakes ------------------------------------------------------------------------------------

float HudManager::ShakeCurve(float t) {
    struct Key {
        float t, v;
    };
    static constexpr Key kKeys[] = {{0, 0}, {0.25f, 1}, {0.75f, -1}, {1, 0}};
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 0;
    // Takes the first segment that ends at or after t. For t = 0.5 that is 0.25 to 0.75: u and h
    // are both 0.5, and the value is 1 - 2 * 0.5 = 0.
    for (size_t i = 0; i + 1 < std::size(kKeys); ++i) {
        if (t <= kKeys[i + 1].t) {
            const float u = (t - kKeys[i].t) / (kKeys[i + 1].t - kKeys[i].t);
            const float h = u * u * (3 - 2 * u);  // Hermite with zero tangents
            return kKeys[i].v + (kKeys[i + 1].v - kKeys[i].v) * h;
        }
    }
    // The last key is at 1, so a number between 0 and 1 always finds its segment above; only a NaN
    // gets here.
    return 0;
}

eng::TweenId HudManager::shakeCamera() {
    return shakeCamera(true, true, true);
}

eng::TweenId HudManager::shakeCameraInYDirections() {
    return shakeCamera(false, true, false);
}

eng::TweenId HudManager::shakeCameraInAllDirections() {
    return shakeCamera(true, true, true);
}

eng::TweenId HudManager::shakeCamera(bool xDirection, bool yDirection, bool zDirection) {
    return tweenFloat(0, 1, 0.2f,
                      [this, xDirection, yDirection, zDirection](float t) {
                          // The curve's -1 to 1 becomes an offset of 0 to 0.5: 0.25 at the start,
                          // 0.5 at a quarter, 0 at three quarters and 0.25 again at the end. That
                          // remainder is what resetCamerasPosition takes away afterwards.
                          const float v = 0.25f + 0.25f * ShakeCurve(t);
                          const eng::Vec3 offset{xDirection ? v : 0, yDirection ? v : 0, zDirection ? v : 0};
                          // Offsets are added to the recorded position, not to the current one, so
                          // repeated or overlapping shakes cannot make the cameras drift.
                          if (main2DCamera != nullptr)
                              main2DCamera->setLocalPosition(main2DCameraDefaultPosition + offset);
                          if (main3DCamera != nullptr)
                              main3DCamera->setLocalPosition(main3DCameraDefaultPosition + offset);
                      },
                      {.onComplete = [this] { resetCamerasPosition(); }});
}

// Eases both cameras back in 0.1 s from wherever they are, so the end of a shake does not show as
// a jump.
void HudManager::resetCamerasPosition() {
    if (main2DCamera != nullptr)
        moveTo(*main2DCamera, main2DCameraDefaultPosition, 0.1f);
    if (main3DCamera != nullptr)
        moveTo(*main3DCamera, main3DCameraDefaultPosition, 0.1f);
}
