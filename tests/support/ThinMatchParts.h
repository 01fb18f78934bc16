// The least behaviour of the parts around a match (HUD, dialogs, battle, opponent, tutorial) that still
// carries a match from its opening to its result, for the tests and tools that run the match controller
// without its scene. Each call is a slot a test may replace; UseBattle routes the battle's calls to a
// real BattleManager. A MatchScene attaches one of these to its controller for as long as it lives.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/MatchOpponents.h"
#include "match/MatchSceneParts.h"
#include "platform/core/Connection.h"
#include "platform/core/Routine.h"

class BattleManager;
class GameplayManager;

namespace dc::test {

class ThinMatchParts : public MatchSceneParts, public MatchOpponents {
public:
    // Fills every slot with the thin behaviour for `gameplay`, which must outlive this object.
    explicit ThinMatchParts(GameplayManager& gameplay);
    // Lends this object to the controller as its scene, and as its opponent maker, until it goes.
    void AttachScene(GameplayManager& gameplay);
    void AttachOpponents(GameplayManager& gameplay);
    // The battle's calls go to a real battle controller.
    void UseBattle(BattleManager& battle);

    // --- the slots ---------------------------------------------------------------------------------------
    std::function<void()> doGameplayStartHudAnims;  // must end in GameplayStartHudAnimsFinished()
    std::function<void(PlayersSide, float)> tweenTimeBar;
    std::function<void()> fillTimeBar;
    std::function<void(PlayersSide)> updatePlayerHud;
    std::function<void()> resetHud;
    std::function<float(PlayersSide, int, eng::Vec3, XY)> instantiateCharacter;
    std::function<CastleObject*(PlayersSide)> getCastleObject;
    std::function<void(float)> getReadyForBattle;
    std::function<void()> startBattle;
    std::function<void(bool)> playerOneLost;
    std::function<void()> playerOneResignedRequested;
    std::function<bool()> resigning;
    std::function<bool()> isStaticTutorialStarted;
    std::function<bool()> isDynamicTutorialStarted;
    std::function<void()> battleIsStarting;
    std::function<void(XY, LineSide)> tutorialLineClicked;
    std::function<void()> fillNextLine;
    std::function<void()> updateThemes;

    // Dialogs: a set of open kinds and the listeners hooked on them (no pictures).
    std::set<MatchDialog> openDialogs;
    std::map<MatchDialog, std::vector<std::function<void()>>> closedListeners;
    std::map<MatchDialog, std::function<void(const std::string&)>> confirmedListener;
    std::map<MatchDialog, std::function<void()>> cancelledListener;
    // The dialog's buttons: raise the event, then hide the dialog.
    void Confirm(MatchDialog dialog);
    void Close(MatchDialog dialog);
    void Cancel(MatchDialog dialog);

    // Battle without soldiers: a closed box's soldier attacks with its rank (1..4); the battle is decided
    // on the frame after it starts, by the larger attack (an equal share goes to PlayerOne).
    std::array<int, 2> boxesClosed{0, 0};
    bool resigningNow = false;
    // The device's network, as the match's connection watch sees it (through eng::Reachability).
    bool connectionAvailable = true;

    // --- MatchSceneParts ---------------------------------------------------------------------------------
    void DoGameplayStartHudAnims() override { doGameplayStartHudAnims(); }
    void TweenTimeBar(PlayersSide side, float seconds) override { tweenTimeBar(side, seconds); }
    void FillTimeBar() override { fillTimeBar(); }
    void UpdatePlayerHud(PlayersSide side) override { updatePlayerHud(side); }
    void ResetHud() override { resetHud(); }
    int ActiveDialogCount() const override { return static_cast<int>(openDialogs.size()); }
    bool IsDialogOpen(MatchDialog d) const override { return openDialogs.count(d) > 0; }
    void ShowDialog(MatchDialog d) override { openDialogs.insert(d); }
    void HideDialog(MatchDialog d) override { openDialogs.erase(d); }
    void AddDialogClosedListener(MatchDialog d, std::function<void()> fn) override {
        closedListeners[d].push_back(std::move(fn));
    }
    void ReplaceDialogConfirmedListeners(MatchDialog d, std::function<void(const std::string&)> fn) override {
        confirmedListener[d] = std::move(fn);
    }
    void ShowConfirmDialog(const std::string& title, std::function<void()> onConfirm,
                           std::function<void()> onCancel) override;
    float InstantiateCharacter(PlayersSide owner, int value, eng::Vec3 at, XY xy) override {
        return instantiateCharacter(owner, value, at, xy);
    }
    CastleObject* GetCastleObject(PlayersSide side) const override { return getCastleObject(side); }
    void GetReadyForBattle(float seconds) override { getReadyForBattle(seconds); }
    void StartBattle() override { startBattle(); }
    void PlayerOneLost(bool fromResignMode) override { playerOneLost(fromResignMode); }
    void PlayerOneResignedRequested() override { playerOneResignedRequested(); }
    bool Resigning() const override { return resigning(); }
    bool IsStaticTutorialStarted() const override { return isStaticTutorialStarted(); }
    bool IsDynamicTutorialStarted() const override { return isDynamicTutorialStarted(); }
    void BattleIsStarting() override { battleIsStarting(); }
    void TutorialLineClicked(XY xy, LineSide side) override { tutorialLineClicked(xy, side); }
    void FillNextLine() override { fillNextLine(); }
    void UpdateThemes() override { updateThemes(); }

    // --- MatchOpponents: the bot takes the human's level; its hardness follows the level ---------------
    std::unique_ptr<Player> InitializeBot(eng::Color color, int level, const Arena& arena) override;
    int CalculateAIHardness(int level) const override;
    float GetMinHardness() const override { return 15.0f; }

private:
    eng::Routine DecideBattle();

    GameplayManager& gameplay_;
    eng::Connection sceneLink_, opponentsLink_;
};

}  // namespace dc::test
