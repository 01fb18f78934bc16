// The player's profile row (UserProfile table, id 1) plus the run-time members that let the same record
// describe either side of a match, including the computer opponent that has no row.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/Arena.h"
#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/ColumnField.h"
#include "data/Flag.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"

class CastleObject;

struct UserProfile {
    // Columns. Points in time are tick counts (100 ns since 0001-01-01, local clock).
    int id = 0;
    std::string username;
    std::string nickname;
    int avatarId = 0;
    int flagId = 0;
    std::string mobileNumber;
    bool registered = false;
    std::int64_t dailyRewardClaimedTime = 0;
    double lastUpdatedTime = 0;
    int coin = 0;
    int XP = 0;  // XP gathered inside the current level
    int level = 0;
    int currentArmyId = 0;
    int currentArenaId = 0;
    int currentCastleId = 0;
    int offlineEnergy = 0;
    std::int64_t offlineRefillEnergyCheckPoint = 0;  // 0: not set yet
    bool offlineEnergyNotification = false;
    int maxScore = 0;
    std::int64_t totalScore = 0;
    int totalPlayedTime = 0;
    int totalPlayedCount = 0;  // finished matches; 0 makes the next match the tutorial
    int totalSessionCount = 0;
    int totalFilledBoxes = 0;
    int totalWinedCount = 0;
    int totalLoosedCount = 0;
    int totalPaidCoins = 0;
    int totalGainedXP = 0;
    int totalOneSidedFilledBoxes = 0;
    int totalTwoSidedFilledBoxes = 0;
    int totalThreeSidedFilledBoxes = 0;
    int totalFourSidedFilledBoxes = 0;
    bool musicVolume = false;  // music on
    bool sfxVolume = false;    // sound effects on

    // Run-time members (no column), set by Player and the match set-up.
    eng::Color color;
    PlayersSide playerSide = PlayersSide::PlayerOne;
    Flag flag;
    Castle castle;
    CastleObject* castleObject = nullptr;  // the side's castle on the battlefield; not owned
    ArmyType armyType = ArmyType::Vikings;
    Arena arena;
    float currentAttack = 0;  // castle damage of all soldiers this side produced in the match
    float xpChangeAmount = 0;
    float oldXP = 0;
    float oldLevel = 0;
    float oldRequiredXP = 0;

    // The members read from a row, by column name (any case).
    static std::span<const ColumnField<UserProfile>> columns();
};
