// The least behaviour of the parts a match calls (HUD, dialogs, battle, opponent set-up, tutorial,
// local player, network, results) that still carries a match from its opening to its result. The
// scene replaces each link with the real part; the simulator and the tests run on these.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "match/MatchLinks.h"
#include "platform/core/Routine.h"

class GameplayManager;

class ThinMatchParts {
public:
    // Fills every link of `gameplay.links` with the thin behaviour below; `gameplay` owns this object.
    void Install(GameplayManager& gameplay);

    // Dialogs: a set of open kinds and the listeners hooked on them (no pictures).
    std::set<MatchDialog> openDialogs;
    std::map<MatchDialog, std::vector<std::function<void()>>> closedListeners;
    std::map<MatchDialog, std::function<void(const std::string&)>> confirmedListener;
    std::map<MatchDialog, std::function<void()>> cancelledListener;
    // The dialog's buttons: raise the event, then hide the dialog.
    void Confirm(MatchDialog dialog);
    void Close(MatchDialog dialog);
    void Cancel(MatchDialog dialog);

    // Battle: a closed box's soldier attacks with its rank (1..4); the battle is decided on the frame after
    // it starts, by the larger attack (an equal share goes to PlayerOne, as with castle health).
    std::array<int, 2> boxesClosed{0, 0};
    bool resigning = false;

    // Without a database: matches finished in this run (the tutorial is the first one).
    int finishedMatches = 0;
    bool connectionAvailable = true;

private:
    eng::Routine DecideBattle(GameplayManager& gameplay);
};
