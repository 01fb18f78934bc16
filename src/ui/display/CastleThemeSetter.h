// One layer of a castle picture, loaded for the castle, its level, the layer and the damage state: a
// menu image follows its owner's castle upgrades, a battlefield sprite follows its castle's damage.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/Castle.h"
#include "match/MatchTypes.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class CastleObject;
class Player;

enum class CastleLayer { Layer01 = 0, Layer02 = 1, Layer03 = 2, Layer04 = 3 };
enum class CastlePos { Pos1 = 0, Pos2 = 1, Pos3 = 2, Pos4 = 3 };

class CastleThemeSetter : public eng::Cloneable<CastleThemeSetter> {
public:
    CastleThemeSetter() = default;
    // A copy keeps the settings, not the subscription.
    CastleThemeSetter(const CastleThemeSetter& other)
        : Cloneable<CastleThemeSetter>(other),
          castleLayer(other.castleLayer),
          castlePos(other.castlePos),
          owner(other.owner),
          isForMenu(other.isForMenu),
          nextCastleOrCurrentCastle(other.nextCastleOrCurrentCastle),
          castleObject(other.castleObject) {}

    // Settings.
    CastleLayer castleLayer = CastleLayer::Layer01;
    CastlePos castlePos = CastlePos::Pos1;
    PlayersSide owner = PlayersSide::PlayerOne;
    bool isForMenu = false;                  // a menu image, always drawn healthy
    bool nextCastleOrCurrentCastle = false;  // true: the castle after the owner's current one
    // The owner's castle on the battlefield (battlefield sprites), set by the scene.
    CastleObject* castleObject = nullptr;

    // Whether the layer exists for a castle of that place and level.
    static bool LayerExists(CastlePos pos, int level, CastleLayer layer);
    // "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer02_Damaged1" (state: CastleObject::CastleState
    // as a number), or "" when the layer does not exist for the place and the castle's level.
    static std::string PicturePath(const Castle& castle, CastlePos pos, CastleLayer layer, int state);

    // Loads the picture of the castle this layer shows; without a castle (no next one) nothing changes.
    void SetCastleTheme();

    void start() override;
    void onDestroy() override;

private:
    std::optional<Castle> ShownCastle() const;
    static Player* Owner(PlayersSide side);

    Player* subscribedPlayer_ = nullptr;
    eng::ListenerId listener_ = 0;
    bool subscribedCastle_ = false;
};
