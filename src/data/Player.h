// One side of a match (the local player or the computer opponent): the one place where coins, XP,
// level, arena, castle, army unlocking and the running attack change in memory, announced by events.
#pragma once

#include <string>

#include "data/Arena.h"
#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/Flag.h"
#include "data/PlayersSide.h"
#include "data/UserProfile.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"

class CastleObject;
class ORMLayer;

// Operations that reach the database go through ORMLayer::instance; without one they throw
// std::logic_error. Database failures pass through as DataOutOfRange or SqlError (see ORMLayer.h).
class Player {
public:
    // Writes every argument into the profile as it is: no level or arena rule runs, no event fires.
    Player(UserProfile userProfile, eng::Color color, PlayersSide playerSide, const std::string& nickname,
           Flag flag, int xp, int level, Castle castle, ArmyType armyType, Arena arena, int currentAttack);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The wrapped profile, owned by this Player. For PlayerOne the row read at match set-up; for the
    // computer opponent a record with no row behind it.
    UserProfile userProfile;

    // Listeners are called without arguments in the order they were added.
    eng::Event<> onXPChanged;
    eng::Event<> onNickNameChanged;
    eng::Event<> onFlagChanged;
    eng::Event<> onCoinChanged;
    eng::Event<> onCastleHealthChanged;
    eng::Event<> onCurrentAttackChanged;
    eng::Event<> onLevelChanged;
    eng::Event<> onRequiredXPChangeWithProgress;
    eng::Event<> onLevelChangedWithProgress;
    eng::Event<> onXPChangedWithProgress;
    eng::Event<> onXPToFull;
    eng::Event<> onXPToZero;
    eng::Event<> onCastleLevelChanged;
    eng::Event<> onCurrentArmyChange;
    eng::Event<> onArmyPurchased;

    // The side's castle on the battlefield; not owned.
    void SetCastleObject(CastleObject* castleObject);

    int GetXP() const { return userProfile.XP; }
    int GetCoin() const { return userProfile.coin; }
    int GetLevel() const { return userProfile.level; }

    // XP inside the current level; the level rule then moves at most one level up or down.
    void SetXP(int value);
    void UpdateXP(int amount);
    // The level rule. At the top level (no arena row above it) the level stays and XP stops at the
    // level's requirement: the bar shows full.
    void AdaptArenaAndLevelBasedOnXP();

    // Negative amounts give level 0. Moves to the level's arena (DataOutOfRange when it has none: the
    // level is then already changed in memory and onLevelChanged does not fire) and unlocks its army.
    void SetLevel(int amount);
    void UpdateLevel(int amount);
    void SwitchArena(int level);
    // Unlocks army idx ceil((level + 1) / 2) - 1 in the database; from level 10 on no army matches.
    void CheckForArmyTypeUnlock(int level);

    void SetCoin(int amount);
    // Adds to the in-memory coins (held at the int range's ends); with alsoOnDB the stored coins get the
    // same amount first, and only once that write is done do memory and onCoinChanged follow: a
    // refused write changes nothing and the error passes on.
    void UpdateCoin(int amount, bool alsoOnDB);

    // Buys the next castle in the database and takes it as the profile's castle. Only when a next
    // castle exists (DataOutOfRange otherwise, with nothing changed).
    void UpgradeCastle();
    // Pays price and buys the next castle as one database transaction; only once both are stored do
    // the coins (onCoinChanged) and then the castle (onCastleLevelChanged) change in memory. On a
    // failure nothing changes anywhere and the error passes on.
    void BuyNextCastle(int price);

    void UpdateAttack(float attack);
    void CastleHealthChanged();
    // One more finished match in memory; with withSave also in the database.
    void AddTotalPlayedCount(bool withSave);

private:
    static ORMLayer& orm();
    void TakeStoredCastle();
};
