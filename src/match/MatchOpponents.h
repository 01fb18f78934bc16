// Where the match controller gets its computer opponent: the run's BotManager lends itself through
// GameplayManager::opponents. Without one the opponent is a blank profile at the player's level.
#pragma once

#include <memory>

#include "data/Arena.h"
#include "data/Player.h"
#include "platform/core/Color.h"

class MatchOpponents {
public:
    virtual ~MatchOpponents() = default;
    // The opponent for a local player of level `level` in `arena`.
    virtual std::unique_ptr<Player> InitializeBot(eng::Color color, int level, const Arena& arena) = 0;
    // The opponent's hardness (0..100) for a local player of level `level`.
    virtual int CalculateAIHardness(int level) const = 0;
    virtual float GetMinHardness() const = 0;
};
