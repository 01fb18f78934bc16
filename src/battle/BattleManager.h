// The battle controller of a match: drops a soldier on every closed box, sorts the soldiers into sides
// when the board is full, starts the battle, and decides its end (a fallen castle, or no soldier left
// and the larger share of castle health). It also carries the resignation flow of the pause menu.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/BattleLinks.h"
#include "data/ArmyType.h"
#include "data/Castle.h"
#include "match/MatchTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class CastleObject;
class CharacterScript;
class GameplayManager;

// One soldier kind of an army: the template copied into the scene (look, sounds and the soldier
// settings) and the rank its Character row is looked up by; health and attack come from that row.
struct CharacterTemplate {
    eng::Node* soldierTemplate = nullptr;  // kept outside the scene, owned by the scene's builder
    int rank = 1;
    int health = 0;
    int attack = 0;
};

struct ArmyCharacterPackage {
    ArmyType armyType = ArmyType::Vikings;
    std::vector<CharacterTemplate> charactersTemplates;  // four, in rank order
};

// One per match scene (claims BattleManager::instance; a second one removes itself at once).
class BattleManager : public eng::Component, public eng::SingleInstance<BattleManager> {
public:
    // --- settings of the scene ------------------------------------------------------------------------
    std::vector<ArmyCharacterPackage> characterTemplates;
    std::vector<CastleObject*> castles;        // [PlayerOne, PlayerTwo]
    eng::Node* spawnParticleEffect = nullptr;  // template, kept outside the scene
    float landingDuration = 0.5f;              // seconds of the drop from 18 units up
    float dropHeight = 18;
    // The soldiers' size against their template's; none: 4 / the board's rows, so that the main game's
    // board, which keeps its area whatever its rows, fits them.
    std::optional<float> soldierScale;

    // --- state ----------------------------------------------------------------------------------------
    std::vector<CharacterTemplate*> currentArmyCharactersOfPlayerOne, currentArmyCharactersOfPlayerTwo;
    std::vector<CharacterScript*> instantiatedCharacters;
    std::vector<CharacterScript*> charactersOfPlayerOne, charactersOfPlayerTwo;
    eng::Node* charactersParent = nullptr;
    eng::Event<> onBattleStart, onCastlePlayerOneDestroyed, onCastlePlayerTwoDestroyed;
    bool battleStarted = false;
    bool resigning = false;
    PlayersSide resigningSide = PlayersSide::PlayerOne;  // whose resignation the confirmation asks about
    bool rushCryAudioClipPlayed = false;
    bool matchEndStarted = false;  // a battle ends once, whichever way it ends

    BattleLinks links;

    BattleManager();
    void awake() override;
    void start() override;
    void onDestroy() override;

    // Set-up: the events afresh, "Characters Parent", and both sides' templates filled from their
    // Character rows. Runs once (start() calls it); DataOutOfRange when a row is missing, and
    // std::out_of_range when no package serves a side's army.
    void SetUp();

    // Drops one soldier of `owner` on a closed box; ownershipValue 1..4 is the number of the box's sides
    // the owner drew (std::out_of_range otherwise). Returns the soldier's attack.
    float InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position, XY spawnXY);
    CharacterTemplate& GetCharacterByRank(int rank, PlayersSide owner);
    Castle GetCastle(PlayersSide owner);
    CastleObject* GetCastleObject(PlayersSide side) const;
    static SpawnEffectGradient SpawnGradientFor(PlayersSide owner);

    void GetReadyForBattle(float animDuration);
    void PlayWarHorn();
    void StartBattle();
    void CharacterDied(CharacterScript& soldier);
    void CastleDestroyed(CastleObject& castle, bool fromResignMode);
    void PlayerOneLost(bool fromResignMode);
    // Ends the match with the other side as the winner, as if this side's castle had fallen.
    void SideLost(PlayersSide loser, bool fromResignMode);

    void PlayerOneResignedRequested();
    // Asks (with links.resignQuestion's title) whether this side gives up; on a yes it loses the match.
    void ResignRequested(PlayersSide side);
    void PlayerOneResignedConfirmed();
    void ShowInGamePauseMenuAgain();

    const std::vector<CharacterScript*>& GetInstantiatedCharactersList() const {
        return instantiatedCharacters;
    }

private:
    void FillLinksFromReachableParts();
    void FillSideTemplates(PlayersSide side, std::vector<CharacterTemplate*>& out);
    void DecideRushCry();
    void StartMatchEnd(PlayersSide winner, bool fromResignMode);
    eng::Routine SpawnRoutine(CharacterScript& soldier);

    bool setUp_ = false;
    std::unique_ptr<eng::Node> detachedCastle_;  // the castle that "falls" when a side gives up
};
