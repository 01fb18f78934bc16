// The pictures of a castle on the battlefield: one sprite per layer that exists for the castle's place
// and level, loaded by the theme path of the castle row and following its damage state.
#pragma once

#include <array>
#include <string>

#include "data/Castle.h"
#include "platform/scene/Component.h"

namespace eng {
class Sprite;
}
class CastleObject;

class CastleLook : public eng::Component {
public:
    CastleObject* castleObject = nullptr;
    int castlePos = 0;  // Pos1 = 0 .. Pos4 = 3
    std::array<eng::Sprite*, 4> layers{};

    // "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer02_Damaged1", or "" when the layer does not
    // exist for this place and level.
    static std::string PicturePath(const Castle& castle, int castlePos, int layer, int state);
    static bool LayerExists(int castlePos, int level, int layer);

    void update() override;

private:
    int shownId_ = -1, shownState_ = -1;
};
