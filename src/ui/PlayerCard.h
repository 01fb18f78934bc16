// One side's card on the opponent search screen: nickname, flag, army and castle of that side's
// player, filled from the match controller when the screen starts and each time the card is shown.
#pragma once

#include "data/ArmyType.h"
#include "match/MatchTypes.h"
#include "platform/scene/Component.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class PlayerCard : public eng::Component {
public:
    PlayersSide side = PlayersSide::PlayerOne;
    eng::Label* nameLabel = nullptr;
    eng::Label* levelLabel = nullptr;
    eng::Sprite* flagSprite = nullptr;
    eng::Sprite* armySprite = nullptr;    // the army's portrait
    eng::Sprite* castleSprite = nullptr;  // the castle's symbol

    void start() override;
    void onEnable() override;
    void Refresh();

    // The portrait of an army on the search screen.
    static const char* ArmyPicture(ArmyType army);
};
