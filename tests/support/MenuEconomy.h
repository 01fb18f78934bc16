// The run's managers around the menu's economy screens, headless: a real working database, the match
// controller's PlayerOne, energy, the store manager and the scene's dialogs, with a plain template for
// each dialog kind the screens open, so tests can see which dialogs are open.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "economy/EnergyManager.h"
#include "economy/StoreManager.h"
#include "match/GameplayManager.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/DialogManager.h"

namespace dc::test {

class MenuEconomy {
public:
    // The profile is arranged with `profileSql` (an UPDATE on UserProfile, or empty) before the managers
    // read it; they start on one frame.
    explicit MenuEconomy(const std::string& profileSql = "", uint64_t seed = 1);

    HeadlessHarness harness;
    TestDatabase db;
    eng::Node templates{"Templates"};  // outside the scene
    GameplayManager* gameplay = nullptr;
    EnergyManager* energy = nullptr;
    StoreManager* store = nullptr;
    DialogManager* dialogs = nullptr;

    Player& playerOne() { return *gameplay->GetPlayer(PlayersSide::PlayerOne); }
    int storedCoin() { return static_cast<int>(db.value("select coin from UserProfile")); }
    // A record with a plain template (title label, confirm and cancel buttons) for each kind.
    void offerDialogs(std::initializer_list<DialogTypes> kinds);
    bool isOpen(DialogTypes kind) const { return dialogs->getActiveDialog(kind) != nullptr; }
    std::vector<DialogTypes> openDialogs() const;
    // Makes SQLite refuse every update of the table (a locked or failing file).
    void refuseUpdatesOf(const std::string& table);
    void acceptUpdatesOf(const std::string& table);
    // Makes every commit on the game's connection fail (and roll back), as a file that refuses a
    // transaction at its very end does: each statement inside it still succeeds until then.
    void failCommits(bool fail);
};

}  // namespace dc::test
