// Filling a player's card.
#include "ui/PlayerCard.h"

#include <cstdio>
#include <string>

#include "match/GameplayManager.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "ui/ShapedLabel.h"

// Copies the profile of the player on `side` into whichever widgets are set, both on start and on
// each enable. Refresh does the work, and leaves the card untouched while there is no match
// controller or no player. ArmyPicture turns the army into a picture name, with the vikings for a
// value outside the enum.
const char* PlayerCard::ArmyPicture(ArmyType army) {
    switch (army) {
        case ArmyType::Vikings:
            return "vikings";
        case ArmyType::Ninjas:
            return "ninjas";
        case ArmyType::Knights:
            return "knights";
        case ArmyType::Wildlings:
            return "vildings";
        case ArmyType::ParsArmy:
            return "persian";
    }
    return "vikings";
}

void PlayerCard::start() {
    Refresh();
}

void PlayerCard::onEnable() {
    Refresh();
}

void PlayerCard::Refresh() {
    Player* player =
        GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(side) : nullptr;
    if (player == nullptr) {
        return;
    }
    const UserProfile& p = player->userProfile;
    if (nameLabel != nullptr) {
        ShapedLabel::Show(*nameLabel, p.nickname);
    }
    if (levelLabel != nullptr) {
        // Levels are stored from zero: a stored 0 is shown as "1".
        levelLabel->text = std::to_string(p.level + 1);
    }
    if (flagSprite != nullptr) {
        flagSprite->picture = p.flag.flagPattern.empty() ? "Flag_01" : p.flag.flagPattern;
        eng::Color colour = eng::Color::white();
        // An empty colour is not parsed, so the flag stays white.
        if (!p.flag.flagColor.empty()) {
            eng::Color::tryParse(p.flag.flagColor, colour);
        }
        flagSprite->color = colour;
    }
    if (armySprite != nullptr) {
        armySprite->picture = ArmyPicture(p.armyType);
    }
    if (castleSprite != nullptr) {
        char name[24];
        // Two digits at least: idx 3 gives "castleSymbol_03", idx 12 "castleSymbol_12".
        std::snprintf(name, sizeof name, "castleSymbol_%02d", p.castle.idx);
        castleSprite->picture = name;
    }
}
