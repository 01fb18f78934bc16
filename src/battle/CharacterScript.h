// One soldier on the battlefield: idle until the battle starts, then runs along X at the enemy castle,
// looks ahead with a ray on a timer of its own, fights the enemies it meets (a soldier strikes with its
// health), waits behind friends, sprints when the way is clear and hits the castle it reaches.
#pragma once

#include <string>
#include <vector>

#include "match/MatchTypes.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Vec.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
class CapsuleCollider;
class Collider;
class Rigidbody;
class SkeletonAnimation;
}  // namespace eng
class CharacterHealthBar;

enum class CharacterState {
    Run = 0,
    FastRun = 1,
    Idle = 2,
    Attack = 3,
    Damage = 4,
    Death = 5,
    Sleep = 6,
    Victory = 7,
    Fight = 8,
    BeforeBattleStarted = 9,
    Loose = 10,
    Spawn = 11,
};

enum class CharacterLifeState { Alive = 0, Dead = 1 };

class CharacterScript : public eng::Cloneable<CharacterScript>, public eng::TriggerListener {
public:
    // --- settings of the army template (seconds, world units per second) ------------------------------
    float runVelocity = 2;
    float fastRunVelocity = 5;
    float rayTraceRange = 25;
    float stopRange = 2;
    eng::Vec3 rayCastEmitPoint{0.6f, 0.5f, 0};  // in the soldier's space, ahead of its own collider
    float normalAttackAnimationDuration = 0.1f;
    float spawnAnimationDuration = 2.5f;
    float deathAnimationDuration = 0.6f;
    float fastRunDelay = 0.4f;
    int numberOfAttackAnimations = 2;
    std::string levelUIName = "LevelUI";  // child nodes of the soldier
    std::string healthBarName = "HealthBar";
    eng::Node* attackParticle = nullptr;  // effect templates, kept outside the scene
    eng::Node* deathParticle = nullptr;
    eng::Node* attackToCastleParticle = nullptr;
    std::vector<std::string> spawnAudioClips, attackAudioClips, damageAudioClips, deathAudioClips,
        rushCryAudioClips;

    // --- run-time state ---------------------------------------------------------------------------------
    PlayersSide ownerPlayerSide = PlayersSide::PlayerOne;
    int direction = 1;
    float totalHealth = 0;
    float currentHealth = 0;
    float attack = 0;
    float damageEffectToCastle = 0;
    float healthUiValue = 0;
    CharacterState characterState = CharacterState::BeforeBattleStarted;
    CharacterLifeState characterLifeState = CharacterLifeState::Alive;
    XY spawnXY;
    std::string alreadySleepAnimation;

    CharacterScript() = default;
    CharacterScript(const CharacterScript& other);

    void Initialize(PlayersSide owner, XY spawnedxy, float health, float attackValue);
    void switchToSpawnAnimation();
    void switchToIdleAnimation();
    void PlayCreationSFX();
    void StartBattle();
    void Victory();
    void Loose();
    void DoAction(CharacterState action);
    void Tick();
    void Attack(CharacterScript& attackTo);
    void Damage(float damageAmount);
    void onTriggerEnter(eng::Collider& other) override;

    // The animation last faded in (base name, "_", side name), whether or not a skeleton plays it.
    const std::string& currentAnimation() const { return currentAnimation_; }
    eng::Color color() const { return color_; }
    bool isTicking() const;
    eng::Node* levelUI() const;
    CharacterHealthBar* characterHealthBar() const;
    eng::Collider* collider() const;
    // Listener ids on the battle controller's events, removed when the soldier goes.
    std::vector<std::pair<eng::Event<>*, eng::ListenerId>> battleListeners;

    void onDestroy() override;

private:
    void FreezeIn(CharacterState finalState);
    eng::Routine FightRoutine(float damageAmount, float step);
    void PlayAnimation(CharacterState state);
    // rounds 0: as the clip says (most loop); 1 or more: that many times, then its last pose is held.
    void FadeIn(const std::string& baseName, int rounds = 0);
    void SetVelocityFor(CharacterState state);
    void PlayRandomClip(const std::vector<std::string>& clips);
    void PlayParticle(eng::Node* effect);
    void FlashRed();
    void SetColor(eng::Color c);
    void ShowBadgeAndBar(bool shown);
    void RemoveFromField();
    static const char* SideName(PlayersSide side);

    std::string currentAnimation_;
    eng::Color color_ = eng::Color::white();
    eng::TweenId colorTween_ = 0;
    uint32_t rayMask_ = 0;
};
