// Castle pictures by theme path.
#include "scenes/CastleLook.h"

#include <algorithm>

#include "battle/CastleObject.h"
#include "platform/render/Sprite.h"

// Chooses a picture for each layer of a castle from its row, place and damage state, where an
// empty path means the layer is not drawn. The update polls the castle object and touches the
// sprites only when the state or the row changes. A later change of place or layers alone goes
// unnoticed, so set them first.
bool CastleLook::LayerExists(int castlePos, int level, int layer) {
    if (layer == 0 || level > 3) {
        return true;
    }
    const bool outer = castlePos == 0 || castlePos == 3;
    switch (level) {
        case 0:
            return false;
        case 1:
            return !outer && layer == 1;
        case 2:
            return outer ? layer == 1 : layer == 2;
        default:
            return layer == 2 || layer == 3;
    }
}

std::string CastleLook::PicturePath(const Castle& castle, int castlePos, int layer, int state) {
    if (!LayerExists(castlePos, castle.level, layer)) {
        return "";
    }
    static const char* kStates[] = {"Healthy", "Damaged1", "Damaged2", "Damaged3", "Destroyed"};
    // Integer division puts four rows on one theme: idx 4 to 7 all give "01".
    const std::string t = "0" + std::to_string(castle.idx / 4);
    return "DotsAndBoxes/Themes/Castles/castle" + t + "/Castle" + t + "_Layer0" + std::to_string(layer + 1) +
           "_" + kStates[std::clamp(state, 0, 4)];
}

void CastleLook::update() {
    if (castleObject == nullptr) {
        return;
    }
    const int state = static_cast<int>(castleObject->castleState);
    // Packs both numbers into one key: id 2 with idx 5 gives 205.
    const int id = castleObject->castle.id * 100 + castleObject->castle.idx;
    if (state == shownState_ && id == shownId_) {
        return;
    }
    shownState_ = state;
    shownId_ = id;
    for (int layer = 0; layer < 4; ++layer) {
        if (eng::Sprite* sprite = layers[static_cast<size_t>(layer)]) {
            sprite->picture = PicturePath(castleObject->castle, castlePos, layer, state);
            sprite->setEnabled(!sprite->picture.empty());
        }
    }
}
