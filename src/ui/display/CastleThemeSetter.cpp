// Castle pictures by theme path.
#include "ui/display/CastleThemeSetter.h"

#include <algorithm>

#include "battle/CastleObject.h"
#include "data/ORMLayer.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

// Chooses the picture of one castle layer and switches the sprite off where the castle has no such
// layer. SetCastleTheme gets the castle from the database or the owner's profile, builds the path
// from its level and damage state, and hands it to the sprite. start draws once and then
// subscribes to a single event, upgrades for a menu image or damage for a battlefield one, and
// each event runs SetCastleTheme again. onDestroy removes that subscription through the shared
// listener id.
bool CastleThemeSetter::LayerExists(CastlePos pos, int level, CastleLayer layer) {
    if (layer == CastleLayer::Layer01 || level > 3) {
        return true;
    }
    const bool outer = pos == CastlePos::Pos1 || pos == CastlePos::Pos4;
    switch (level) {
        case 0:
            return false;
        case 1:
            // At level 1 the inner places (Pos2, Pos3) add Layer02, while the outer ones have
            // Layer01 alone.
            return !outer && layer == CastleLayer::Layer02;
        case 2:
            // At level 2 the outer places gain Layer02; the inner ones show Layer03 instead of it.
            return outer ? layer == CastleLayer::Layer02 : layer == CastleLayer::Layer03;
        default:
            return layer == CastleLayer::Layer03 || layer == CastleLayer::Layer04;
    }
}

std::string CastleThemeSetter::PicturePath(const Castle& castle, CastlePos pos, CastleLayer layer,
                                           int state) {
    if (!LayerExists(pos, castle.level, layer)) {
        return "";
    }
    static const char* kStates[] = {"Healthy", "Damaged1", "Damaged2", "Damaged3", "Destroyed"};
    // Integer division makes four consecutive castles share one picture set: idx 4 to 7 all give
    // "01".
    const std::string t = "0" + std::to_string(castle.idx / 4);
    return "DotsAndBoxes/Themes/Castles/castle" + t + "/Castle" + t + "_Layer0" +
           std::to_string(static_cast<int>(layer) + 1) + "_" + kStates[std::clamp(state, 0, 4)];
}

Player* CastleThemeSetter::Owner(PlayersSide side) {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(side) : nullptr;
}

std::optional<Castle> CastleThemeSetter::ShownCastle() const {
    if (nextCastleOrCurrentCastle) {
        return ORMLayer::instance != nullptr ? ORMLayer::instance->GetNextCastle() : std::nullopt;
    }
    if (Player* player = Owner(owner)) {
        return player->userProfile.castle;
    }
    return std::nullopt;
}

void CastleThemeSetter::SetCastleTheme() {
    const std::optional<Castle> castle = ShownCastle();
    if (!castle) {
        return;  // the last castle has no next one: the picture stays as it was
    }
    auto* sprite = node().getComponent<eng::Sprite>();
    if (sprite == nullptr) {
        return;
    }
    const int state = isForMenu || castleObject == nullptr
                          ? static_cast<int>(CastleObject::CastleState::Healthy)
                          : static_cast<int>(castleObject->castleState);
    sprite->picture = PicturePath(*castle, castlePos, castleLayer, state);
    // An empty path means the layer does not exist at this level. Setting the flag both ways lets
    // an upgrade bring back a layer that was hidden before.
    sprite->setEnabled(!sprite->picture.empty());
}

void CastleThemeSetter::start() {
    SetCastleTheme();
    if (isForMenu) {
        if (Player* player = Owner(owner)) {
            // Kept so that onDestroy can compare it with the owner's present Player before
            // touching it.
            subscribedPlayer_ = player;
            listener_ = player->onCastleLevelChanged.add([this] { SetCastleTheme(); });
        }
    } else if (castleObject != nullptr) {
        subscribedCastle_ = true;
        listener_ = castleObject->onCastleDamage.add([this] { SetCastleTheme(); });
    }
}

void CastleThemeSetter::onDestroy() {
    // The owner's Player is replaced when the next match is set up; only a live one is touched.
    if (subscribedPlayer_ != nullptr && subscribedPlayer_ == Owner(owner)) {
        subscribedPlayer_->onCastleLevelChanged.remove(listener_);
    }
    // The battlefield castle is an ancestor of its layers, so it is still there while they go.
    if (subscribedCastle_ && castleObject != nullptr) {
        castleObject->onCastleDamage.remove(listener_);
    }
}
