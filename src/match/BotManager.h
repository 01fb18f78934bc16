// The computer opponent of a normal match: a random name and flag from the database, and a level,
// castle, army and hardness drawn around the local player's level.
#pragma once

#include <memory>

#include "data/Arena.h"
#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/Player.h"
#include "match/MatchOpponents.h"
#include "platform/core/Color.h"
#include "platform/core/Connection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class GameplayManager;

// Lives for the whole run (the first one claims BotManager::instance, a later one destroys itself).
// Reads the database through ORMLayer::instance; a broken content row (a bot whose flag is missing, a
// castle index without a row) throws DataOutOfRange and no opponent is built.
class BotManager : public eng::Component, public eng::SingleInstance<BotManager>, public MatchOpponents {
public:
    // Settings: the range of the opponent's hardness (the computer opponent's skill, 0..100).
    float minHardness = 15;
    float maxHardness = 85;

    // The latest opponent. Owned by the match controller that asked for it; valid while that match's
    // players live. GetCastle and GetArmyType keep their own copies, so they stay valid after it.
    Player* bot = nullptr;

    void awake() override;
    void onDestroy() override;

    // Makes a match controller build its opponents here for as long as this manager lives (called by the
    // scene that assembles the managers).
    void ConnectTo(GameplayManager& gameplay);

    // Builds the opponent for a local player of level levelRange in the given arena.
    std::unique_ptr<Player> InitializeBot(eng::Color color, int levelRange, const Arena& arena) override;
    // The opponent's hardness for a local player of level levelRange: around a line from minHardness
    // at level 0 to maxHardness at level 9, plus a draw in [-15, 15), kept within the range.
    int CalculateAIHardness(int levelRange) const override;

    Castle GetCastle() const { return castle_; }
    ArmyType GetArmyType() const { return armyType_; }
    float GetMinHardness() const override { return minHardness; }

    // The draws behind InitializeBot, each from eng::Random.
    // One level below, equal or above, with equal chance, within 0..9.
    static int CalculateAILevel(int levelRange);
    // Mostly the castle of the local player's level (-2..+1); one time in five up to 6 above it; 0..19.
    static int CalculateCastleIndex(int level);
    // The newest army unlocked at the bot's level four times in five, else one of the older ones.
    static ArmyType CalculateArmyType(int level);

private:
    // The row's flag, or when it looks like the local player's (same row, or same pattern and colour)
    // the next flag of the table that does not.
    Flag FlagUnlikeThePlayers(Flag flag);

    Castle castle_;
    ArmyType armyType_ = ArmyType::Vikings;
    eng::Connection gameplayLink_;
};
