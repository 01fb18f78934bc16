// The calls the battle makes into the parts around it (database, match controller, HUD, dialogs,
// localization, particle effects). BattleManager fills each with the real part where it is reachable
// (ORMLayer, GameplayManager and the match scene it lent, BoardManager) and with nothing otherwise; the
// scene wires the rest to its own objects, which live exactly as long as the battle.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/ArmyType.h"
#include "data/Castle.h"
#include "data/Character.h"
#include "match/MatchTypes.h"
#include "platform/core/Color.h"

namespace eng {
class Node;
}

// The match controller's clips that the battle asks it to play.
enum class BattleClip { BattleStart, WarHorn, RushCrySmall, RushCryMedium, RushCryLarge };

// The colour over lifetime of the effect where a soldier lands: colour keys and alpha keys, times 0..1.
struct SpawnEffectGradient {
    struct ColorKey {
        eng::Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

namespace eng {
class Gradient;
}

// The same colour over lifetime as one gradient of colours with alpha (at 0.6, 0.7 and 1.0).
eng::Gradient ToGradient(const SpawnEffectGradient& gradient);

struct BattleLinks {
    // Data: the side's army and castle, a soldier kind by army and rank (DataOutOfRange when missing).
    std::function<ArmyType(PlayersSide)> getArmyType;
    std::function<Castle(PlayersSide)> getCastle;
    std::function<Character(ArmyType, int)> getCharacter;
    // The board's number of box rows.
    std::function<int()> boardHeight;

    // Match controller.
    std::function<void(PlayersSide, bool)> battleFinished;  // winner, fromResignMode
    std::function<void(BattleClip)> playClip;
    std::function<void(PlayersSide)> castleHealthChanged;  // the owner Player's CastleHealthChanged()

    // HUD.
    std::function<void(float)> playStartGameShieldAnimation;
    std::function<void()> shakeCamera;
    std::function<void()> shakeCameraInYDirections;

    // Pause menu and the confirmation dialog of a resignation.
    std::function<void()> hideInGamePauseMenu;
    std::function<void()> showInGamePauseMenu;
    // Shows the confirmation with a title; its confirm and cancel listeners are replaced by these.
    std::function<void(const std::string&, std::function<void()>, std::function<void()>)> showConfirmDialog;
    std::function<void()> hideConfirmDialog;
    std::function<std::string(const std::string&)> localizedText;
    // The confirmation's title when this side asks to resign, in logical order (the dialog shapes it);
    // none: the main game's question (FromCode_SureToResign).
    std::function<std::string(PlayersSide)> resignQuestion;

    // Effects: play a fresh copy of a particle effect with a push along X (none: as the template has it),
    // restart an effect of its own (stop, then play), colour a soldier's landing effect. Errors while
    // playing an effect are ignored.
    std::function<void(eng::Node&, std::optional<float>)> playParticle;
    std::function<void(eng::Node&)> restartParticle;
    std::function<void(eng::Node&, const SpawnEffectGradient&)> setSpawnGradient;
};
