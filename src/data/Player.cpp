// One side of a match: coins, XP, level, arena, castle, army unlocking and the running attack.
#include "data/Player.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "data/ORMLayer.h"
#include "data/UserProfileRanges.h"

// Holds one side's profile in memory, and through the setters changes it, brings in the matching
// stored data and tells listeners. An XP change runs the level rule, which may go through SetLevel
// to a new arena and an army unlock, so onLevelChanged fires before onXPChanged. Coins and castle
// take the database step first and touch memory after it. Work that needs the database goes
// through orm(), so an ORMLayer must exist before XP, level or castle change.
Player::Player(UserProfile profile, eng::Color color, PlayersSide playerSide, const std::string& nickname,
               Flag flag, int xp, int level, Castle castle, ArmyType armyType, Arena arena, int currentAttack)
    : userProfile(std::move(profile)) {
    // Coin and the played count are not among the arguments, so they keep the values that came
    // with the profile.
    userProfile.color = color;
    userProfile.playerSide = playerSide;
    userProfile.nickname = nickname;
    userProfile.flag = std::move(flag);
    userProfile.XP = xp;
    userProfile.level = level;
    userProfile.castle = std::move(castle);
    userProfile.armyType = armyType;
    userProfile.arena = std::move(arena);
    userProfile.currentAttack = static_cast<float>(currentAttack);
}

ORMLayer& Player::orm() {
    if (!ORMLayer::instance) {
        throw std::logic_error("Player needs the data access layer: create the ORMLayer at start-up first");
    }
    return *ORMLayer::instance;
}

void Player::SetCastleObject(CastleObject* castleObject) {
    userProfile.castleObject = castleObject;
}

void Player::SetXP(int value) {
    // The old XP and requirement are taken before the level rule runs, because a level change
    // replaces the arena and with it requiredXP.
    userProfile.oldXP = static_cast<float>(userProfile.XP);
    userProfile.oldRequiredXP = static_cast<float>(userProfile.arena.requiredXP);
    userProfile.XP = value;
    AdaptArenaAndLevelBasedOnXP();
    onXPChanged.raise();
}

void Player::UpdateXP(int amount) {
    userProfile.xpChangeAmount = static_cast<float>(amount);
    SetXP(UserProfileRanges::AddWithinIntRange(userProfile.XP, amount));
}

void Player::AdaptArenaAndLevelBasedOnXP() {
    const int required = userProfile.arena.requiredXP;
    if (userProfile.XP >= required) {
        // Looks for the next arena before anything changes, so at the top level neither XP is
        // subtracted nor SetLevel called.
        if (!orm().FindArenaByLevel(userProfile.level + 1)) {
            userProfile.XP = required;  // top level: stay, with a full bar
            return;
        }
        // The surplus carries over: 130 XP against a requirement of 100 leaves 30 in the next
        // level. This has to come before SetLevel, which swaps the arena.
        userProfile.XP -= required;
        SetLevel(userProfile.level + 1);
        return;
    }
    if (userProfile.XP > 0) {
        return;
    }
    if (userProfile.level == 0) {
        userProfile.XP = 0;
        return;
    }
    SetLevel(userProfile.level - 1);
    // SetLevel has already put the lower arena in place, so the shortfall counts back from that
    // level's requirement: -20 XP with 80 required gives 60.
    userProfile.XP = userProfile.arena.requiredXP + userProfile.XP;
}

void Player::SetLevel(int amount) {
    userProfile.oldLevel = static_cast<float>(userProfile.level);
    userProfile.level = amount < 0 ? 0 : amount;
    SwitchArena(userProfile.level);
    CheckForArmyTypeUnlock(userProfile.level);
    onLevelChanged.raise();
}

void Player::UpdateLevel(int amount) {
    SetLevel(userProfile.level + amount);
}

void Player::SwitchArena(int level) {
    // Loaded into a local first, so if the lookup throws, the profile keeps its old arena and
    // arena id together. The id is read before the move empties the local.
    Arena arena = orm().GetArenaByLevel(level);
    userProfile.currentArenaId = arena.id;
    userProfile.arena = std::move(arena);
}

void Player::CheckForArmyTypeUnlock(int level) {
    // Single precision, as the unlock table was worked out: levels 2k and 2k + 1 give army k.
    const int idx = static_cast<int>(std::ceil(static_cast<float>(level + 1) * 0.5f)) - 1;
    orm().UnlockArmyByIndex(idx);
}

void Player::SetCoin(int amount) {
    userProfile.coin = amount;
    onCoinChanged.raise();
}

void Player::UpdateCoin(int amount, bool alsoOnDB) {
    // Stored first: memory and the coin event follow the file, so a refused write changes nothing.
    if (alsoOnDB) {
        orm().UpdateCoin(amount);
    }
    SetCoin(UserProfileRanges::AddWithinIntRange(userProfile.coin, amount));
}

void Player::UpgradeCastle() {
    orm().UpgradeCastleOneLevel();
    TakeStoredCastle();
}

void Player::BuyNextCastle(int price) {
    ORMLayer& database = orm();
    // Both writes succeed or fail together, and an exception leaves before the memory changes
    // below, so a castle is not paid for without being stored.
    database.RunInTransaction([&] {
        database.UpdateCoin(-price);
        database.UpgradeCastleOneLevel();
    });
    SetCoin(UserProfileRanges::AddWithinIntRange(userProfile.coin, -price));
    TakeStoredCastle();
}

void Player::TakeStoredCastle() {
    // Reads the castle back after the upgrade, so the profile holds what the database has stored,
    // with its id kept in step.
    userProfile.castle = orm().GetUserCastle();
    userProfile.currentCastleId = userProfile.castle.id;
    onCastleLevelChanged.raise();
}

void Player::UpdateAttack(float attack) {
    userProfile.currentAttack += attack;
    onCurrentAttackChanged.raise();
}

void Player::CastleHealthChanged() {
    onCastleHealthChanged.raise();
}

void Player::AddTotalPlayedCount(bool withSave) {
    if (withSave) {
        // Saved before the count in memory rises, so a failed write leaves that count as it was.
        orm().IncreaseTotalPlayedCount();
    }
    userProfile.totalPlayedCount = UserProfileRanges::AddWithinIntRange(userProfile.totalPlayedCount, 1);
}
