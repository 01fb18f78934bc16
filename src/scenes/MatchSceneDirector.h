// Runs the match scene: wires the match controller, the battle and the HUD to each other and to the
// scene's dialogs, sets up both players and the arena, opens the match, and after the result dialog leads
// back to the main menu. The players' names, flags and values on screen are PlayerUI bindings.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "match/MatchTypes.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
class Node;
class Sprite;
}  // namespace eng
class BattleManager;
class Battlefield;
class BoardView;
class CastleThemeSetter;
class DialogManager;
class HudManager;
class TutorialManager;

class MatchSceneDirector : public eng::Component {
public:
    // Parts of the scene, set by its builder.
    HudManager* hud = nullptr;
    DialogManager* dialogs = nullptr;
    Battlefield* battlefield = nullptr;
    BoardView* boardView = nullptr;
    std::vector<CastleThemeSetter*> castleLayers;  // every layer of both battlefield castles
    TutorialManager* tutorial = nullptr;
    std::array<eng::Node*, 2> castleHealth{};  // each castle's health, shown during the battle

    // What happens after the result dialog is confirmed when the main menu is not registered.
    std::function<void()> onMatchOver;
    // The match's result, once the battle is decided.
    bool finished() const { return finished_; }
    PlayersSide winner() const { return winner_; }

    void start() override;
    void update() override;

private:
    void WireMatch();
    void WireBattle(BattleManager& battle);
    // The arena's theme from PlayerOne's arena, and both castles from their owners' castle rows.
    void UpdateThemes();
    // The HUD's hidden pieces made ready to draw, the battle's shield at the size it grows to.
    void PrepareHud();

    bool finished_ = false;
    bool pauseButtonHiddenByMenu_ = false;
    PlayersSide winner_ = PlayersSide::PlayerOne;
};
