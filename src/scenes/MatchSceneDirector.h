// Runs the match scene: wires the match controller, the battle and the HUD to each other and to the
// scene's dialogs, sets up both players' names, flags, castles and arena, opens the match, and after
// the result dialog starts the next match.
#pragma once

#include <array>
#include <functional>

#include "match/MatchTypes.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
class FillSprite;
class Label;
class Node;
class Sprite;
}  // namespace eng
class BattleManager;
class Battlefield;
class BoardView;
class CastleLook;
class DialogManager;
class HudManager;

class MatchSceneDirector : public eng::Component {
public:
    // Parts of the scene, set by its builder.
    HudManager* hud = nullptr;
    DialogManager* dialogs = nullptr;
    Battlefield* battlefield = nullptr;
    BoardView* boardView = nullptr;
    eng::Sprite* arenaBackground = nullptr;
    std::array<eng::Sprite*, 2> flagSprites{};
    std::array<eng::Label*, 2> nameLabels{};
    std::array<CastleLook*, 2> castleLooks{};
    std::array<eng::Node*, 2> castleHealth{};  // each castle's health, shown during the battle
    eng::FillSprite* attackBar = nullptr;      // PlayerOne's share of both sides' attack

    // What happens after the result dialog is confirmed (the program starts the next match).
    std::function<void()> onMatchOver;
    // The match's result, once the battle is decided.
    bool finished() const { return finished_; }
    PlayersSide winner() const { return winner_; }

    void start() override;
    void update() override;

private:
    void WireMatch();
    void WireBattle(BattleManager& battle);
    void ShowPlayers();

    bool finished_ = false;
    bool pauseButtonHiddenByMenu_ = false;
    PlayersSide winner_ = PlayersSide::PlayerOne;
};
