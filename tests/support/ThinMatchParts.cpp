// Thin stand-ins for the parts around a match.
#include "support/ThinMatchParts.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Random.h"

namespace dc::test {

// Fills every slot with the smallest behaviour that still moves a match forward. The HUD opening
// and the battle each finish one frame later through a routine on the controller, while bars,
// themes and tutorial calls do nothing. Resigning runs through the confirm dialog's listeners.
// Tests then press Confirm, Close or Cancel to raise those listeners, and UseBattle can swap the
// battle slots for a real controller.
ThinMatchParts::ThinMatchParts(GameplayManager& gameplay) : gameplay_(gameplay) {
    GameplayManager* g = &gameplay;
    // HUD: the opening sequence ends on the next frame.
    doGameplayStartHudAnims = [g] {
        // The controller is passed as a parameter because a coroutine keeps its parameters in its
        // own frame. A capture would be lost with this temporary lambda at the first co_await.
        g->startRoutine([](GameplayManager* gm) -> eng::Routine {
            co_await eng::NextFrame{};
            gm->GameplayStartHudAnimsFinished();
        }(g));
    };
    tweenTimeBar = [](PlayersSide, float) {};
    fillTimeBar = [] {};
    updatePlayerHud = [](PlayersSide) {};
    resetHud = [] {};

    instantiateCharacter = [this](PlayersSide owner, int ownershipValue, eng::Vec3, XY) {
        // The returned number is the soldier's attack, so a box closed with value 3 adds an attack
        // of 3.0.
        boxesClosed[static_cast<size_t>(ToIndex(owner))] += 1;
        return static_cast<float>(ownershipValue);
    };
    getCastleObject = [](PlayersSide) -> CastleObject* { return nullptr; };
    getReadyForBattle = [](float) {};
    startBattle = [this, g] { g->startRoutine(DecideBattle()); };
    playerOneLost = [g](bool fromResignMode) { g->BattleFinished(PlayersSide::PlayerTwo, fromResignMode); };
    playerOneResignedRequested = [this, g] {
        resigningNow = true;
        g->HideInGamePauseMenu();
        g->ShowConfirmDialog();
        // Hooked after the dialog is shown, so these replace whatever listeners showing it put
        // under the same kind.
        confirmedListener[MatchDialog::ConfirmDialog] = [this, g](const std::string&) {
            resigningNow = false;
            g->HideConfirmDialog();
            // Goes through the slot and not straight to the controller, so a replaced
            // playerOneLost also sees the resignation.
            playerOneLost(true);
        };
        cancelledListener[MatchDialog::ConfirmDialog] = [this, g] {
            resigningNow = false;
            g->ShowInGamePauseMenu();
        };
    };
    resigning = [this] { return resigningNow; };

    // Tutorial: no script, so its match is a normal one without timer, watch or mistakes.
    isStaticTutorialStarted = [] { return true; };
    isDynamicTutorialStarted = [] { return true; };
    battleIsStarting = [] {};
    tutorialLineClicked = [](XY, LineSide) {};
    fillNextLine = [] {};
    updateThemes = [] {};
}

void ThinMatchParts::AttachScene(GameplayManager& gameplay) {
    sceneLink_ = gameplay.sceneParts.attach(*this);
}

void ThinMatchParts::AttachOpponents(GameplayManager& gameplay) {
    opponentsLink_ = gameplay.opponents.attach(*this);
}

// Only the seven battle slots change. From then on boxesClosed no longer counts and resigning()
// reads the real controller instead of resigningNow. The slots keep a plain pointer, so the battle
// must outlive their use.
void ThinMatchParts::UseBattle(BattleManager& battle) {
    BattleManager* b = &battle;
    instantiateCharacter = [b](PlayersSide owner, int value, eng::Vec3 at, XY xy) {
        return b->InstantiateCharacter(owner, value, at, xy);
    };
    getCastleObject = [b](PlayersSide side) { return b->GetCastleObject(side); };
    getReadyForBattle = [b](float seconds) { b->GetReadyForBattle(seconds); };
    startBattle = [b] { b->StartBattle(); };
    playerOneLost = [b](bool fromResignMode) { b->PlayerOneLost(fromResignMode); };
    playerOneResignedRequested = [b] { b->PlayerOneResignedRequested(); };
    resigning = [b] { return b->resigning; };
}

void ThinMatchParts::ShowConfirmDialog(const std::string&, std::function<void()> onConfirm,
                                       std::function<void()> onCancel) {
    openDialogs.insert(MatchDialog::ConfirmDialog);
    // Confirm listeners take a text, which this dialog has no use for, so the callback is wrapped
    // to drop it.
    confirmedListener[MatchDialog::ConfirmDialog] = [onConfirm](const std::string&) { onConfirm(); };
    cancelledListener[MatchDialog::ConfirmDialog] = std::move(onCancel);
}

std::unique_ptr<Player> ThinMatchParts::InitializeBot(eng::Color color, int level, const Arena& arena) {
    return std::make_unique<Player>(UserProfile{}, color, PlayersSide::PlayerTwo, "Bot", Flag{}, -1, level,
                                    Castle{}, ArmyType::Vikings, arena, 0);
}

int ThinMatchParts::CalculateAIHardness(int level) const {
    const float minHardness = 15, maxHardness = 85;
    // Each level adds 70 / 9, about 7.78, to a base of 15, before a random shift. Level 3 with a
    // shift of 5 gives 15 + 23.33 + 5 = 43.33, returned as 43. Level 0 with a shift of -15 gives
    // 0, which the clamp raises to 15.
    float h = minHardness + ((minHardness - maxHardness) / -9.0f) * static_cast<float>(level) +
              static_cast<float>(eng::Random::Range(-15, 15));
    return static_cast<int>(std::clamp(h, minHardness, maxHardness));
}

eng::Routine ThinMatchParts::DecideBattle() {
    co_await eng::NextFrame{};
    // The match may have left the battle during the frame waited, and then no result is reported.
    if (gameplay_.gameState != GameState::InBattle) {
        co_return;
    }
    Player* one = gameplay_.GetPlayer(PlayersSide::PlayerOne);
    Player* two = gameplay_.GetPlayer(PlayersSide::PlayerTwo);
    // A missing player counts as an attack of 0, so two missing players still give PlayerOne the
    // win.
    float attackOne = one != nullptr ? one->userProfile.currentAttack : 0;
    float attackTwo = two != nullptr ? two->userProfile.currentAttack : 0;
    gameplay_.BattleFinished(attackOne >= attackTwo ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo, false);
}

void ThinMatchParts::Confirm(MatchDialog dialog) {
    if (openDialogs.count(dialog) == 0) {
        return;
    }
    if (auto it = confirmedListener.find(dialog); it != confirmedListener.end() && it->second) {
        // Runs a copy, because the listener may replace its own map entry while it is running.
        auto listener = it->second;
        listener("");
    }
    // The dialog still counts as open while its listener runs. Erasing is harmless if the listener
    // has already hidden it.
    openDialogs.erase(dialog);
}

void ThinMatchParts::Close(MatchDialog dialog) {
    if (openDialogs.count(dialog) == 0) {
        return;
    }
    // The list is copied so that a listener may add another without disturbing the loop; the new
    // one waits for the next close.
    auto listeners = closedListeners[dialog];
    for (auto& listener : listeners) {
        listener();
    }
    openDialogs.erase(dialog);
}

void ThinMatchParts::Cancel(MatchDialog dialog) {
    if (openDialogs.count(dialog) == 0) {
        return;
    }
    // Unlike Confirm and Close, the dialog is hidden first, so a listener that opens the same kind
    // again leaves it open.
    openDialogs.erase(dialog);
    if (auto it = cancelledListener.find(dialog); it != cancelledListener.end() && it->second) {
        auto listener = it->second;
        listener();
    }
}

}  // namespace dc::test
