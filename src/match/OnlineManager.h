// The stand-in for a real online opponent. Every match is played against the computer, so it finds
// no one; it is asked only when a match is of the Online kind, which the game never starts.
#pragma once

#include <memory>
#include <optional>

#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/Player.h"
#include "platform/scene/Component.h"

class OnlineManager : public eng::Component {
public:
    // No online opponent: always empty.
    std::unique_ptr<Player> FindPlayer() const { return nullptr; }
    std::optional<Castle> GetCastle() const { return std::nullopt; }
    ArmyType GetArmyType() const { return ArmyType::Vikings; }
};
