// One army's card.
#include "economy/ArmySymbol.h"

#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

// Brings a card in line with its army by finding the card's children by name on each use, so no
// node pointers are stored. Refresh drives the rest: it hides overlays, writes the required level
// and sets the picture. Names without a child are left out, so a card may lack any of these parts.
std::vector<eng::Node*> ArmySymbol::findAll(const std::vector<std::string>& names) const {
    std::vector<eng::Node*> nodes;
    for (const std::string& name : names) {
        if (eng::Node* n = node().find(name)) {
            nodes.push_back(n);
        }
    }
    return nodes;
}

eng::Label* ArmySymbol::requiredLevel() const {
    eng::Node* n = node().find(requiredLevelName);
    return n != nullptr ? n->getComponent<eng::Label>() : nullptr;
}

// Does nothing until both army and generatorScript are set. Overlays are hidden but not shown
// again, so the call follows an army's progress in one direction.
void ArmySymbol::Refresh() {
    if (!army || generatorScript == nullptr) {
        return;
    }
    if (army->unlocked) {
        unfreezeArmySymbol();
    }
    if (army->purchased) {
        unLockArmySymbol();
    }
    if (eng::Label* label = requiredLevel()) {
        // An army of level 3 shows 7, one of level 0 shows 1.
        label->text = std::to_string(2 * army->level + 1);
    }
    setArmySprite(army->image);
}

void ArmySymbol::unfreezeArmySymbol() {
    for (eng::Node* n : lockGOs()) {
        n->setActive(false);
    }
}

void ArmySymbol::unLockArmySymbol() {
    for (eng::Node* n : freezeGOs()) {
        n->setActive(false);
    }
}

void ArmySymbol::setArmySprite(const std::string& spriteName) {
    eng::Node* target = node().find(armySpriteName);
    eng::Sprite* sprite = (target != nullptr ? target : &node())->getComponent<eng::Sprite>();
    if (sprite != nullptr) {
        sprite->picture = spriteName;
    }
}
