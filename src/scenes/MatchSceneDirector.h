// Runs the match scene: lends the scene's parts (HUD, dialogs, battle, tutorial, themes) to the match
// controller for as long as the scene lives, wires the battle and the HUD to each other and to the
// scene's dialogs, sets up both players and the arena, opens the match, and after the result dialog leads
// back to the main menu. The players' names, flags and values on screen are PlayerUI bindings.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "match/MatchSceneParts.h"
#include "match/MatchTypes.h"
#include "platform/core/Connection.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
class Node;
class Sprite;
}  // namespace eng
class BattleManager;
class Battlefield;
class BoardView;
class CastleThemeSetter;
class DialogManager;
class FreePlayHud;
class HudManager;
class TutorialManager;

class MatchSceneDirector : public eng::Component, public MatchSceneParts {
public:
    // Parts of the scene, set by its builder.
    HudManager* hud = nullptr;
    FreePlayHud* freePlay = nullptr;  // free play's banner and result; nullptr in the main game
    DialogManager* dialogs = nullptr;
    Battlefield* battlefield = nullptr;
    BoardView* boardView = nullptr;
    std::vector<CastleThemeSetter*> castleLayers;  // every layer of both battlefield castles
    TutorialManager* tutorial = nullptr;
    std::array<eng::Node*, 2> castleHealth{};  // each castle's health, shown during the battle

    // What happens after the result dialog is confirmed when the main menu is not registered.
    std::function<void()> onMatchOver;
    // The match's result, once the battle is decided.
    bool finished() const { return finished_; }
    PlayersSide winner() const { return winner_; }

    void start() override;
    void update() override;
    void onDestroy() override;

    // --- MatchSceneParts: the controller's calls into this scene ------------------------------------
    void DoGameplayStartHudAnims() override;
    void TweenTimeBar(PlayersSide side, float seconds) override;
    void ShowTimeLeft(PlayersSide side, float share, float seconds) override;
    void FillTimeBar() override;
    void UpdatePlayerHud(PlayersSide side) override;
    void ResetHud() override;
    int ActiveDialogCount() const override;
    bool IsDialogOpen(MatchDialog dialog) const override;
    void ShowDialog(MatchDialog dialog) override;
    void HideDialog(MatchDialog dialog) override;
    void AddDialogClosedListener(MatchDialog dialog, std::function<void()> listener) override;
    void ReplaceDialogConfirmedListeners(MatchDialog dialog,
                                         std::function<void(const std::string&)> listener) override;
    void ShowConfirmDialog(const std::string& title, std::function<void()> onConfirm,
                           std::function<void()> onCancel) override;
    float InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position,
                               XY spawnXY) override;
    CastleObject* GetCastleObject(PlayersSide side) const override;
    void GetReadyForBattle(float animDuration) override;
    void StartBattle() override;
    void PlayerOneLost(bool fromResignMode) override;
    void PlayerOneResignedRequested() override;
    void ResignRequested(PlayersSide side) override;
    bool Resigning() const override;
    bool IsStaticTutorialStarted() const override;
    bool IsDynamicTutorialStarted() const override;
    void BattleIsStarting() override;
    void TutorialLineClicked(XY coords, LineSide side) override;
    void FillNextLine() override;
    // The arena's theme from PlayerOne's arena, and both castles from their owners' castle rows.
    void ShowFreePlayResult(const std::string& text) override;
    void UpdateThemes() override;
    bool GoToScene(const std::string& sceneName) override;

private:
    void WireMatch();
    void WireBattle(BattleManager& battle);
    BattleManager* battle() const;
    // The HUD's hidden pieces made ready to draw, the battle's shield at the size it grows to.
    void PrepareHud();

    bool finished_ = false;
    bool pauseButtonHiddenByMenu_ = false;
    PlayersSide winner_ = PlayersSide::PlayerOne;
    // What this scene lent the run's match controller; taken back when the scene goes.
    eng::Connection sceneLink_, battleFinishedLink_;
};
