// Thin stand-ins for the parts around a match.
#include "match/ThinMatchParts.h"

#include <algorithm>
#include <cmath>

#include "match/GameplayManager.h"
#include "platform/core/Random.h"

// Gives a match simple collaborators that need no scene, by assigning a function to each link. The
// functions hold this object and the controller by plain pointer, so both must live as long as the
// links are called. Dialogs are a set of open kinds with listener maps, which Confirm, Close and
// Cancel play back like button presses. A battle goes from startBattle to DecideBattle one frame
// later and on to BattleFinished; a confirmed resignation reaches the same call through
// playerOneLost.
void ThinMatchParts::Install(GameplayManager& gameplay) {
    GameplayManager* g = &gameplay;
    MatchLinks& links = gameplay.links;

    // HUD: the opening sequence ends on the next frame.
    links.doGameplayStartHudAnims = [g] {
        // The controller is passed as a parameter because a coroutine keeps its parameters in its
        // own frame. A capture would belong to this temporary lambda, which is gone by the time
        // the coroutine resumes.
        g->startRoutine([](GameplayManager* gm) -> eng::Routine {
            co_await eng::NextFrame{};
            gm->GameplayStartHudAnimsFinished();
        }(g));
    };
    // Empty functions and not unset links: calling an unset std::function throws.
    links.tweenTimeBar = [](PlayersSide, float) {};
    links.fillTimeBar = [] {};
    links.updatePlayerHud = [](PlayersSide) {};
    links.resetHud = [] {};

    // Dialogs.
    links.activeDialogCount = [this] { return static_cast<int>(openDialogs.size()); };
    links.isDialogOpen = [this](MatchDialog d) { return openDialogs.count(d) > 0; };
    links.showDialog = [this](MatchDialog d) { openDialogs.insert(d); };
    links.hideDialog = [this](MatchDialog d) { openDialogs.erase(d); };
    links.addDialogClosedListener = [this](MatchDialog d, std::function<void()> fn) {
        closedListeners[d].push_back(std::move(fn));
    };
    links.replaceDialogConfirmedListeners = [this](MatchDialog d,
                                                   std::function<void(const std::string&)> fn) {
        // Assignment keeps a single confirm listener per dialog, while the closed listeners above
        // pile up.
        confirmedListener[d] = std::move(fn);
    };

    // Battle.
    links.instantiateCharacter = [this](PlayersSide owner, int ownershipValue, eng::Vec3, XY) {
        boxesClosed[static_cast<size_t>(ToIndex(owner))] += 1;
        return static_cast<float>(ownershipValue);
    };
    links.getCastleObject = [](PlayersSide) -> CastleObject* { return nullptr; };
    links.getReadyForBattle = [](float) {};
    links.startBattle = [this, g] { g->startRoutine(DecideBattle(*g)); };
    links.playerOneLost = [g](bool fromResignMode) {
        g->BattleFinished(PlayersSide::PlayerTwo, fromResignMode);
    };
    // The two listeners overwrite earlier ones, so repeated requests do not stack. Both answers
    // clear the resigning flag; cancelling also brings the pause menu back.
    links.playerOneResignedRequested = [this, g] {
        resigning = true;
        g->HideInGamePauseMenu();
        g->ShowConfirmDialog();
        confirmedListener[MatchDialog::ConfirmDialog] = [this, g](const std::string&) {
            resigning = false;
            g->HideConfirmDialog();
            // Looked up when the player confirms, so a link replaced after Install is the one that
            // runs.
            g->links.playerOneLost(true);
        };
        cancelledListener[MatchDialog::ConfirmDialog] = [this, g] {
            resigning = false;
            g->ShowInGamePauseMenu();
        };
    };
    links.resigning = [this] { return resigning; };

    // Opponent set-up: the bot takes the human's level; its hardness follows the level.
    links.initializeBot = [](eng::Color color, int levelRange,
                             const Arena& arena) -> std::unique_ptr<Player> {
        return std::make_unique<Player>(UserProfile{}, color, PlayersSide::PlayerTwo, "Bot", Flag{}, -1,
                                        levelRange, Castle{}, ArmyType::Vikings, arena, 0);
    };
    links.getMinHardness = [] { return 15.0f; };
    links.calculateAIHardness = [](int levelRange) {
        const float minHardness = 15, maxHardness = 85;
        // The slope is 70 / 9, about 7.8 per level, so level 9 reaches 85 before the random part.
        // Level 3 gives 38.3; a roll of +10 makes 48.3, returned as 48. The clamp holds low and
        // high rolls within 15 to 85.
        float h = minHardness + ((minHardness - maxHardness) / -9.0f) * static_cast<float>(levelRange) +
                  static_cast<float>(eng::Random::Range(-15, 15));
        return static_cast<int>(std::clamp(h, minHardness, maxHardness));
    };

    // Tutorial: no script, so its match is a normal one without timer, watch or mistakes.
    links.isStaticTutorialStarted = [] { return true; };
    links.isDynamicTutorialStarted = [] { return true; };
    links.battleIsStarting = [] {};
    links.tutorialLineClicked = [](XY, LineSide) {};
    links.fillNextLine = [] {};

    links.updateThemes = [] {};

    links.checkForConnection = [this] { return connectionAvailable; };
    links.resetLastHoveredLine = [] {};
    links.loadGameFinishAD = [] {};

    // Results: count the match and sound the outcome.
    links.battleFinished = [this, g](PlayersSide winnerSide, bool) {
        finishedMatches += 1;
        g->PlaySound(winnerSide == PlayersSide::PlayerTwo ? g->loseAudioClip : g->winAudioClip);
    };
}

eng::Routine ThinMatchParts::DecideBattle(GameplayManager& gameplay) {
    co_await eng::NextFrame{};
    // The match may have left the battle during the awaited frame, for instance through a
    // resignation; the result must not then be reported a second time.
    if (gameplay.gameState != GameState::InBattle) {
        co_return;
    }
    Player* one = gameplay.GetPlayer(PlayersSide::PlayerOne);
    Player* two = gameplay.GetPlayer(PlayersSide::PlayerTwo);
    float attackOne = one != nullptr ? one->userProfile.currentAttack : 0;
    float attackTwo = two != nullptr ? two->userProfile.currentAttack : 0;
    gameplay.BattleFinished(attackOne >= attackTwo ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo, false);
}

void ThinMatchParts::Confirm(MatchDialog dialog) {
    if (openDialogs.count(dialog) == 0) {
        return;
    }
    if (auto it = confirmedListener.find(dialog); it != confirmedListener.end() && it->second) {
        // Called through a copy, because the listener may replace its own map entry while it runs.
        auto listener = it->second;
        listener("");
    }
    openDialogs.erase(dialog);
}

void ThinMatchParts::Close(MatchDialog dialog) {
    if (openDialogs.count(dialog) == 0) {
        return;
    }
    // Iterates a copy, so a listener added during the loop first runs at the next close. Listeners
    // stay registered afterwards.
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
    // Unlike Confirm and Close, the dialog is hidden first, so the listener already sees it gone
    // when it opens another one.
    openDialogs.erase(dialog);
    if (auto it = cancelledListener.find(dialog); it != cancelledListener.end() && it->second) {
        auto listener = it->second;
        listener();
    }
}
