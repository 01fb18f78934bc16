// Plays the battle of a finished board on a headless battlefield in the running engine's active scene:
// the soldiers of the given closed boxes land, the battle starts as the match controller starts it, and
// the frames run on virtual time until the battle is decided. For the simulator, tests and benchmarks.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/Character.h"
#include "match/MatchTypes.h"

class Battlefield;

struct ClosedBox {
    PlayersSide owner;
    int ownershipValue;  // 1..4
    XY xy;
};

struct BattleReport {
    bool decided = false;  // false when the time limit ran out first
    PlayersSide winner = PlayersSide::PlayerOne;
    double length = 0;  // virtual seconds from the battle's start to its end
    std::array<int, 2> boxes{0, 0};
    std::array<int, 2> soldiersLeft{0, 0};
    std::array<float, 2> castleHealth{0, 0};
    std::array<float, 2> castleTotal{0, 0};
};

struct BattleRehearsalSettings {
    int boardWidth = 6;
    int boardHeight = 4;
    std::array<ArmyType, 2> armies{ArmyType::Vikings, ArmyType::Vikings};
    std::function<Castle(PlayersSide)> castle;          // the sides' castle rows
    std::function<Character(ArmyType, int)> character;  // Character rows by army and rank
    double limitSeconds = 180;
    std::function<void()> onFrame;  // after every frame of the battle (benchmarks)
};

class BattleRehearsal {
public:
    static BattleReport Play(const std::vector<ClosedBox>& boxes, const BattleRehearsalSettings& settings);
    // A random full board: each box closed by a side with a share of the boxes drawn per match, with 1 to
    // 4 of its sides drawn by the closer.
    static std::vector<ClosedBox> RandomBoard(int width, int height);
};
