// What the match controller, which lives for the whole run, asks of the match scene it is playing in:
// HUD, dialogs, battle, tutorial, themes and the way out. A scene lends its implementation through
// GameplayManager::sceneParts and keeps the connection, so these calls end with the scene. With no scene
// attached the controller talks to this base, which shows nothing and answers as a scene without
// dialogs, battle or tutorial would.
#pragma once

#include <functional>
#include <string>

#include "match/MatchTypes.h"
#include "platform/core/Vec.h"

class CastleObject;

// The dialogs the match opens and closes itself.
enum class MatchDialog { ConnectionLoss, InGamePauseMenu, ConfirmDialog, WinDialog, LooseDialog, SaveFailed };

class MatchSceneParts {
public:
    virtual ~MatchSceneParts() = default;

    // In-match HUD. The opening sequence must end in GameplayManager::GameplayStartHudAnimsFinished().
    virtual void DoGameplayStartHudAnims() {}
    virtual void TweenTimeBar(PlayersSide, float /*seconds*/) {}
    virtual void FillTimeBar() {}
    // The turn's bar from `share` (0..1) of it down to empty in `seconds` (the server's time left).
    virtual void ShowTimeLeft(PlayersSide, float /*share*/, float /*seconds*/) {}
    virtual void UpdatePlayerHud(PlayersSide) {}
    virtual void ResetHud() {}

    // Dialogs.
    virtual int ActiveDialogCount() const { return 0; }
    virtual bool IsDialogOpen(MatchDialog) const { return false; }
    virtual void ShowDialog(MatchDialog) {}
    virtual void HideDialog(MatchDialog) {}
    // Adds a listener to the open dialog's closed event.
    virtual void AddDialogClosedListener(MatchDialog, std::function<void()>) {}
    // Removes every listener of the open dialog's confirmed event and adds this one.
    virtual void ReplaceDialogConfirmedListeners(MatchDialog, std::function<void(const std::string&)>) {}
    // Shows the confirmation with a title; its confirm and cancel listeners are replaced by these.
    virtual void ShowConfirmDialog(const std::string& /*title*/, std::function<void()> /*onConfirm*/,
                                   std::function<void()> /*onCancel*/) {}

    // Free play's result: the words, and a way back to the menu (or, in the demo, to the next match).
    virtual void ShowFreePlayResult(const std::string& /*text*/) {}

    // Battle. InstantiateCharacter returns the soldier's attack.
    virtual float InstantiateCharacter(PlayersSide, int /*ownershipValue*/, eng::Vec3, XY) { return 0; }
    virtual CastleObject* GetCastleObject(PlayersSide) const { return nullptr; }
    virtual void GetReadyForBattle(float /*animDuration*/) {}
    virtual void StartBattle() {}
    virtual void PlayerOneLost(bool /*fromResignMode*/) {}  // ends the match with PlayerTwo as winner
    virtual void PlayerOneResignedRequested() {}
    // The pause menu's resignation for a side (PlayerTwo only in pass and play).
    virtual void ResignRequested(PlayersSide side) {
        if (side == PlayersSide::PlayerOne) {
            PlayerOneResignedRequested();
        }
    }
    virtual bool Resigning() const { return false; }

    // Tutorial: without one, its script counts as played.
    virtual bool IsStaticTutorialStarted() const { return true; }
    virtual bool IsDynamicTutorialStarted() const { return true; }
    virtual void BattleIsStarting() {}
    virtual void TutorialLineClicked(XY, LineSide) {}
    virtual void FillNextLine() {}

    // The arena's and both castles' looks from the players of the next match.
    virtual void UpdateThemes() {}

    // Leaves the match for a scene (the results' way on). False: the scene has no way of its own, and
    // the controller loads the scene directly.
    virtual bool GoToScene(const std::string& /*sceneName*/) { return false; }
};
