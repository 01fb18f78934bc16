// The calls a match makes into the parts of the game built around it (HUD, dialogs, battle, bots,
// tutorial, database, network, touch, adverts, results). The scene wires each to the real part;
// GameplayManager fills every one with the least behaviour that still carries a match to its end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/Arena.h"
#include "data/Player.h"
#include "match/MatchTypes.h"
#include "platform/core/Color.h"
#include "platform/core/Vec.h"

// The dialogs the match opens and closes itself.
enum class MatchDialog { ConnectionLoss, InGamePauseMenu, ConfirmDialog, WinDialog, LooseDialog, SaveFailed };

struct MatchLinks {
    // In-match HUD.
    std::function<void()> doGameplayStartHudAnims;  // must end in GameplayStartHudAnimsFinished()
    std::function<void(PlayersSide, float)> tweenTimeBar;
    std::function<void()> fillTimeBar;
    std::function<void(PlayersSide)> updatePlayerHud;
    std::function<void()> resetHud;

    // Dialogs.
    std::function<int()> activeDialogCount;
    std::function<bool(MatchDialog)> isDialogOpen;
    std::function<void(MatchDialog)> showDialog;
    std::function<void(MatchDialog)> hideDialog;
    // Adds a listener to the open dialog's closed event.
    std::function<void(MatchDialog, std::function<void()>)> addDialogClosedListener;
    // Removes every listener of the open dialog's confirmed event and adds this one.
    std::function<void(MatchDialog, std::function<void(const std::string&)>)> replaceDialogConfirmedListeners;

    // Battle.
    std::function<float(PlayersSide, int, eng::Vec3, XY)>
        instantiateCharacter;  // returns the soldier's attack
    std::function<CastleObject*(PlayersSide)> getCastleObject;
    std::function<void(float)> getReadyForBattle;
    std::function<void()> startBattle;
    std::function<void(bool)> playerOneLost;  // ends the match with PlayerTwo as winner
    std::function<void()> playerOneResignedRequested;
    std::function<bool()> resigning;

    // Opponent set-up.
    std::function<std::unique_ptr<Player>(eng::Color, int, const Arena&)>
        initializeBot;                            // colour, level, arena
    std::function<int(int)> calculateAIHardness;  // from the local player's level
    std::function<float()> getMinHardness;

    // Tutorial.
    std::function<bool()> isStaticTutorialStarted;
    std::function<bool()> isDynamicTutorialStarted;
    std::function<void()> battleIsStarting;
    std::function<void(XY, LineSide)> tutorialLineClicked;
    std::function<void()> fillNextLine;

    // Themes.
    std::function<void()> updateThemes;

    // Network, touch, adverts.
    std::function<bool()> checkForConnection;
    std::function<void()> resetLastHoveredLine;
    std::function<void()> loadGameFinishAD;

    // Rewards, saving and the result dialog of a finished match (winner, fromResignMode); called after
    // the controller has entered ShowingResults.
    std::function<void(PlayersSide, bool)> battleFinished;
};
