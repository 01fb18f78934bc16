// One army's card in the army page's carousel: its picture, the level it needs, and the overlays that
// mark it as locked (level too low) or frozen (not bought yet).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Army.h"
#include "platform/scene/Component.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

class generateArmySymbols;

// Copied from the page's card template; the overlays and labels are named children of the card, so that
// every copy finds its own.
class ArmySymbol : public eng::Cloneable<ArmySymbol> {
public:
    // Settings: paths of the card's children.
    std::vector<std::string> freezeGONames;
    std::vector<std::string> lockGONames;
    std::string requiredLevelName = "RequiredLevel";
    std::string armySpriteName =
        "Picture";  // the child whose sprite shows the army; the card itself if absent

    // Set by the page when the card is created.
    std::optional<Army> army;
    generateArmySymbols* generatorScript = nullptr;

    void Refresh();
    // Hide the lock overlays (the army is unlocked).
    void unfreezeArmySymbol();
    // Hide the freeze overlays (the army is bought).
    void unLockArmySymbol();
    void setArmySprite(const std::string& spriteName);

    std::vector<eng::Node*> freezeGOs() const { return findAll(freezeGONames); }
    std::vector<eng::Node*> lockGOs() const { return findAll(lockGONames); }
    eng::Label* requiredLevel() const;

private:
    std::vector<eng::Node*> findAll(const std::vector<std::string>& names) const;
};
