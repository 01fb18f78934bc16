// Soldier behaviour: the tick, the duel, the fight routine, sprinting, and the end of the battle.
#include "battle/CharacterScript.h"

#include <cmath>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterHealthBar.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Node.h"

namespace {
// Drives a soldier through characterState, from the wait before the battle to its death, its
// removal or a final pose. StartBattle begins a repeating Tick, which casts a ray ahead and
// chooses between attacking, running, waiting and sprinting. Attack and Damage pair two soldiers
// up, and FightRoutine then plays the exchange out over time before it leads to Idle or Death.
// Initialize has to come first, as it sets the side, direction, ray mask and health the rest
// reads. Timed steps are invokes stored under these keys, so FreezeIn can cancel them together
// when the battle ends.
const char* kTick = "Tick";
const char* kBeginRun = "BeginRun";
const char* kUntag = "UntagAfterSprint";
const char* kDeathHide = "HideAfterDeath";
const char* kDeathRemove = "RemoveAfterDeath";
// The winners cheer this many times and then stand still, so the result screen stops changing.
constexpr int kVictoryRounds = 3;
}  // namespace

// Copies the template's settings and leaves the run-time state at its defaults, so a clone starts
// alive, before battle, with no listeners and no running colour tween. A new setting has to be
// added to this list, or clones silently get its default.
CharacterScript::CharacterScript(const CharacterScript& other)
    : eng::Cloneable<CharacterScript>(other),
      runVelocity(other.runVelocity),
      fastRunVelocity(other.fastRunVelocity),
      rayTraceRange(other.rayTraceRange),
      stopRange(other.stopRange),
      rayCastEmitPoint(other.rayCastEmitPoint),
      normalAttackAnimationDuration(other.normalAttackAnimationDuration),
      spawnAnimationDuration(other.spawnAnimationDuration),
      deathAnimationDuration(other.deathAnimationDuration),
      fastRunDelay(other.fastRunDelay),
      numberOfAttackAnimations(other.numberOfAttackAnimations),
      levelUIName(other.levelUIName),
      healthBarName(other.healthBarName),
      attackParticle(other.attackParticle),
      deathParticle(other.deathParticle),
      attackToCastleParticle(other.attackToCastleParticle),
      spawnAudioClips(other.spawnAudioClips),
      attackAudioClips(other.attackAudioClips),
      damageAudioClips(other.damageAudioClips),
      deathAudioClips(other.deathAudioClips),
      rushCryAudioClips(other.rushCryAudioClips) {}

const char* CharacterScript::SideName(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? "PlayerOne" : "PlayerTwo";
}

eng::Node* CharacterScript::levelUI() const {
    return node().find(levelUIName);
}

CharacterHealthBar* CharacterScript::characterHealthBar() const {
    eng::Node* bar = node().find(healthBarName);
    return bar ? bar->getComponent<CharacterHealthBar>() : nullptr;
}

eng::Collider* CharacterScript::collider() const {
    return node().getComponent<eng::Collider>();
}

// False during the random delay after StartBattle, because the tick is only registered once the
// run begins.
bool CharacterScript::isTicking() const {
    return isInvoking(kTick);
}

// Call once per copy: the scale is multiplied by the direction, so a second call for PlayerTwo
// would turn the soldier back around.
void CharacterScript::Initialize(PlayersSide owner, XY spawnedxy, float health, float attackValue) {
    ownerPlayerSide = owner;
    damageEffectToCastle = attackValue;
    totalHealth = currentHealth = health;
    characterState = CharacterState::BeforeBattleStarted;
    characterLifeState = CharacterLifeState::Alive;
    direction = owner == PlayersSide::PlayerOne ? 1 : -1;
    spawnXY = spawnedxy;

    eng::Vec3 s = node().localScale();
    node().setLocalScale({s.x * float(direction), s.y, s.z});
    if (eng::Node* badge = levelUI()) {
        // The soldier's mirror would flip the badge too: flipping it again keeps its text readable.
        eng::Vec3 b = badge->localScale();
        badge->setLocalScale({b.x * float(direction), b.y, b.z});
    }
    node().setTag(SideName(owner));
    rayMask_ = eng::PhysicsLayers::mask("Characters");
    // Against soldiers the strike equals health; attackValue is kept apart in damageEffectToCastle
    // and is used only on castles.
    attack = currentHealth;
    ShowBadgeAndBar(false);
    FadeIn("idle");
}

// Like the idle switch below, this plays the animation without touching characterState, so the
// soldier still counts as waiting for the battle.
void CharacterScript::switchToSpawnAnimation() {
    PlayAnimation(CharacterState::Spawn);
}

void CharacterScript::switchToIdleAnimation() {
    PlayAnimation(CharacterState::Idle);
}

void CharacterScript::PlayCreationSFX() {
    PlayRandomClip(spawnAudioClips);
}

void CharacterScript::StartBattle() {
    healthUiValue = currentHealth;
    if (CharacterHealthBar* bar = characterHealthBar()) {
        bar->SetHealth(totalHealth > 0 ? healthUiValue / totalHealth : 0);
    }
    // Delay and period are drawn per soldier, so an army neither sets off nor casts its rays in
    // step.
    const float period = eng::Random::Range(0.07f, 0.12f);
    invoke(kBeginRun, eng::Random::Range(0.1f, 1.0f), [this, period] {
        DoAction(CharacterState::Run);
        invokeRepeating(kTick, 0, period, [this] { Tick(); });
    });
}

// Repeating the current action does nothing, so a tick that reaches the same decision doesn't
// restart the animation. Victory and Loose can't be left through here.
void CharacterScript::DoAction(CharacterState action) {
    if (characterState == action || characterState == CharacterState::Victory ||
        characterState == CharacterState::Loose) {
        return;
    }
    PlayAnimation(action);
    characterState = action;
}

// In the states listed first the soldier makes no decisions. Damage is not among them: a soldier
// that was hit must still tick to strike back, which is what moves both sides to Fight.
void CharacterScript::Tick() {
    switch (characterState) {
        case CharacterState::BeforeBattleStarted:
        case CharacterState::Victory:
        case CharacterState::Loose:
        case CharacterState::Fight:
        case CharacterState::Death:
            return;
        default:
            break;
    }
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(node());
    eng::RaycastHit hit;
    // The emit point lies ahead of the soldier's own collider (local +X faces forward on both sides).
    const eng::Vec3 origin = node().transformPoint(rayCastEmitPoint);
    const bool seen = world && world->raycast(origin, {float(direction), 0, 0}, rayTraceRange, rayMask_, hit);
    const std::string ownTag = SideName(ownerPlayerSide);
    const std::string enemyTag = SideName(OtherSide(ownerPlayerSide));
    if (seen && hit.node->tag() == enemyTag) {
        // Measured from the soldier's own position, not from the ray's origin: a soldier at x = 4
        // that hits a point at x = 5.5 is 1.5 away, inside the default stopRange of 2.
        const float d = std::fabs(hit.point.x - node().worldPosition().x);
        if (d < stopRange) {
            if (auto* enemy = hit.node->getComponent<CharacterScript>()) {
                Attack(*enemy);
            }
        } else if (characterState != CharacterState::Damage) {
            attack = currentHealth;
            DoAction(CharacterState::Run);
        }
        return;
    }
    // A friend anywhere within the ray's range makes this soldier stop and wait, since Sleep has
    // zero speed.
    if (seen && hit.node->tag() == ownTag) {
        DoAction(CharacterState::Sleep);
        return;
    }
    // The way is clear (or what is ahead is no longer recognisable): sprint.
    DoAction(CharacterState::FastRun);
    PlayRandomClip(rushCryAudioClips);
    // Once untagged, this soldier matches neither side in other soldiers' rays, so a friend
    // waiting behind it falls through to the sprint as well.
    invoke(kUntag, fastRunDelay, [this] { node().setTag("Untagged"); });
}

// Opens or answers a duel. With 5 health against 3, the first striker goes to Attack and the other
// to Damage; when the other strikes back, both reach Fight. The guard keeps later ticks from
// striking again in the same duel.
void CharacterScript::Attack(CharacterScript& attackTo) {
    switch (characterState) {
        case CharacterState::Attack:
        case CharacterState::Death:
        case CharacterState::Fight:
        case CharacterState::Victory:
        case CharacterState::Loose:
            return;
        default:
            break;
    }
    characterState =
        characterState == CharacterState::Damage ? CharacterState::Fight : CharacterState::Attack;
    ShowBadgeAndBar(true);
    attackTo.Damage(attack);
}

// Takes one blow per duel: a soldier in Damage or Fight ignores further ones until its routine has
// ended. The state is set directly, without DoAction, because FightRoutine plays the animations.
void CharacterScript::Damage(float damageAmount) {
    switch (characterState) {
        case CharacterState::FastRun:  // a sprinting soldier cannot be hurt
        case CharacterState::Damage:
        case CharacterState::Death:
        case CharacterState::Fight:
        case CharacterState::Victory:
        case CharacterState::Loose:
            return;
        default:
            break;
    }
    characterState =
        characterState == CharacterState::Attack ? CharacterState::Fight : CharacterState::Damage;
    if (damageAmount >= currentHealth) {
        characterLifeState = CharacterLifeState::Dead;
        // The controller hears of the death at once, before the fight has been shown. If that
        // report freezes this soldier, the routine started below leaves at its first check.
        if (BattleManager::instance) {
            BattleManager::instance->CharacterDied(*this);
        }
        // Capped so health ends at 0 and the routine runs only as many steps as there was health:
        // a blow of 5 on 3 health gives 3 steps.
        damageAmount = currentHealth;
    }
    currentHealth -= damageAmount;
    startRoutine(FightRoutine(damageAmount, 1));
}

// Shows a loss that currentHealth has already taken, lowering healthUiValue and the bar by one
// step per round. A loss of 3 with step 1 and the default 0.1 s animation takes about 0.3 s.
eng::Routine CharacterScript::FightRoutine(float damageAmount, float step) {
    const int n = int(damageAmount / step);
    auto frozen = [this] {
        return characterState == CharacterState::Victory || characterState == CharacterState::Loose;
    };
    for (int i = 0; i < n; ++i) {
        if (frozen()) {
            co_return;
        }
        FadeIn("Attack0" + std::to_string(eng::Random::Range(1, numberOfAttackAnimations + 1)));
        // Attack() and Damage() change the state but not the velocity, so this is what halts a
        // soldier that ran into the duel.
        SetVelocityFor(CharacterState::Attack);
        PlayRandomClip(eng::Random::Range(0, 2) == 0 ? damageAudioClips : attackAudioClips);
        PlayParticle(attackParticle);
        co_await eng::WaitSeconds{normalAttackAnimationDuration};
        // The battle may have ended during the wait; going on would replace the final animation
        // with another attack.
        if (frozen()) {
            co_return;
        }
        FlashRed();
        healthUiValue -= step;
        if (CharacterHealthBar* bar = characterHealthBar()) {
            bar->SetHealth(totalHealth > 0 ? healthUiValue / totalHealth : 0);
        }
    }
    if (frozen()) {
        co_return;
    }
    if (characterLifeState == CharacterLifeState::Dead) {
        DoAction(CharacterState::Death);
        PlayRandomClip(deathAudioClips);
        PlayParticle(deathParticle);
        // Both death steps are invokes counted from now: with the default 0.6 s, the bar and
        // collider go after 0.6 s and the soldier after 1.2 s. FreezeIn cancels whichever is still
        // pending.
        invoke(kDeathHide, deathAnimationDuration, [this] {
            if (CharacterHealthBar* bar = characterHealthBar()) {
                bar->node().setActive(false);
            }
            if (eng::Collider* c = collider()) {
                c->setEnabled(false);
            }
        });
        invoke(kDeathRemove, 2 * deathAnimationDuration, [this] { RemoveFromField(); });
    } else {
        // Idle is only a pause, as the next tick looks ahead again and picks the next action.
        DoAction(CharacterState::Idle);
    }
}

void CharacterScript::Victory() {
    FreezeIn(CharacterState::Victory);
}

void CharacterScript::Loose() {
    FreezeIn(CharacterState::Loose);
}

// The end of the battle for this soldier: out of the physics, every pending call of it cancelled (its
// tick, tag changes, death steps), and its final animation.
void CharacterScript::FreezeIn(CharacterState finalState) {
    // Assigned directly so that it overrides whatever state the soldier is in, Death included.
    characterState = finalState;
    if (eng::Collider* c = collider()) {
        c->setEnabled(false);
    }
    // This doesn't reach a running FightRoutine, which stops by itself when it sees the final
    // state.
    cancelAllInvokes();
    PlayAnimation(finalState);
}

// A standing castle takes the damage and the soldier stays on the field; it is removed on touching
// something tagged "CharactersEnd", a tag a castle also takes when it falls.
void CharacterScript::onTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.node().tag();
    if (tag == "Castle") {
        if (auto* castle = other.node().getComponent<CastleObject>()) {
            castle->ReceiveDamage(damageEffectToCastle);
        }
        PlayParticle(attackToCastleParticle);
    } else if (tag == "CharactersEnd") {
        // Soldiers already in their final pose stay for the end of the match and are not reported
        // as dead.
        if (characterState == CharacterState::Victory || characterState == CharacterState::Loose) {
            return;
        }
        // Reported before removal, while the reference handed over still points to a soldier on
        // the field.
        if (BattleManager::instance) {
            BattleManager::instance->CharacterDied(*this);
        }
        RemoveFromField();
    }
}

void CharacterScript::PlayAnimation(CharacterState state) {
    switch (state) {
        case CharacterState::Run:
            FadeIn("run");
            break;
        case CharacterState::FastRun:
            FadeIn("fastrun");
            break;
        case CharacterState::Idle:
            FadeIn("idle");
            break;
        case CharacterState::Attack:
            FadeIn("Attack0" + std::to_string(eng::Random::Range(1, numberOfAttackAnimations + 1)));
            break;
        case CharacterState::Damage:
            FadeIn("damage");
            break;
        case CharacterState::Death:
            FadeIn("death");
            break;
        case CharacterState::Sleep:
            // Drawn once and then kept, so a soldier that waits several times rests the same way
            // each time.
            if (alreadySleepAnimation.empty()) {
                alreadySleepAnimation = eng::Random::Range(0, 2) == 0 ? "idle" : "sleep";
            }
            FadeIn(alreadySleepAnimation);
            break;
        case CharacterState::Victory:
            FadeIn("victory", kVictoryRounds);
            break;
        case CharacterState::Loose:
            FadeIn("lose", 1);
            break;
        case CharacterState::Spawn:
            FadeIn("spownfall");
            break;
        case CharacterState::Fight:
        case CharacterState::BeforeBattleStarted:
            // Returning here also skips SetVelocityFor, so these two states leave the speed as it
            // was.
            return;  // no animation of their own
    }
    SetVelocityFor(state);
}

// Clip names carry the side, as in "run_PlayerTwo", so the skeleton needs each animation under
// both side names. The name is recorded even when there is no skeleton.
void CharacterScript::FadeIn(const std::string& baseName, int rounds) {
    currentAnimation_ = baseName + "_" + SideName(ownerPlayerSide);
    const float fade = eng::Random::Range(0.03f, 0.3f);
    if (auto* skeleton = node().getComponentInChildren<eng::SkeletonAnimation>()) {
        if (rounds > 1) {
            skeleton->fadeInTimes(currentAnimation_, fade, rounds);
        } else {
            // The last argument counts repeats after the first play: one round passes 0, while -1
            // leaves looping to the clip.
            skeleton->fadeIn(currentAnimation_, fade, rounds == 1 ? 0 : -1);
        }
    }
}

// States other than Run and FastRun stop the soldier. The sign comes from direction, so PlayerTwo
// runs at -2 with the default speed.
void CharacterScript::SetVelocityFor(CharacterState state) {
    float speed = state == CharacterState::Run       ? runVelocity
                  : state == CharacterState::FastRun ? fastRunVelocity
                                                     : 0;
    if (auto* body = node().getComponent<eng::Rigidbody>()) {
        body->setVelocity({float(direction) * speed, 0, 0});
    }
}

void CharacterScript::PlayRandomClip(const std::vector<std::string>& clips) {
    if (clips.empty()) {
        return;
    }
    if (auto* source = node().getComponent<eng::AudioSource>()) {
        source->clip = clips[size_t(eng::Random::Range(0, int(clips.size())))];
        source->play();
    }
}

void CharacterScript::PlayParticle(eng::Node* effect) {
    if (!effect || !node().parent() || !BattleManager::instance) {
        return;
    }
    // The copy becomes a sibling of the soldier, not a child, so destroying the soldier doesn't
    // take the effect with it.
    eng::Node& copy = eng::Node::instantiate(*effect, *node().parent(), node().localPosition());
    copy.setActive(true);
    BattleManager::instance->links.playParticle(copy, direction > 0 ? 10.f : -10.f);
    // The copy lives as long as its burst, also when the soldier leaves the field first: the controller
    // (there for the whole match) times it.
    eng::Node* c = &copy;
    // The empty update makes this tween a plain two-second timer whose completion destroys the
    // copy.
    BattleManager::instance->tweenFloat(0, 1, 2.0f, [](float) {},
                                        {.onComplete = [c] { c->destroy(); }, .target = c});
}

// The running tween is cancelled first, so two never write the colour at once, and the new one
// starts from the colour now shown. With default timings the next fight step cuts in while the
// colour is still returning to white.
void CharacterScript::FlashRed() {
    cancelTween(colorTween_);
    colorTween_ = tweenColor(color_, eng::Color::red(), 0.1f, [this](eng::Color c) { SetColor(c); },
                             {.ease = eng::Ease::OutElastic, .onComplete = [this] {
                                  colorTween_ = tweenColor(eng::Color::red(), eng::Color::white(), 0.1f,
                                                           [this](eng::Color c) { SetColor(c); },
                                                           {.ease = eng::Ease::OutElastic});
                              }});
}

void CharacterScript::SetColor(eng::Color c) {
    color_ = c;
    if (auto* skeleton = node().getComponentInChildren<eng::SkeletonAnimation>()) {
        skeleton->setColor(c);
    }
}

void CharacterScript::ShowBadgeAndBar(bool shown) {
    if (eng::Node* badge = levelUI()) {
        badge->setActive(shown);
    }
    if (CharacterHealthBar* bar = characterHealthBar()) {
        bar->node().setActive(shown);
    }
}

void CharacterScript::RemoveFromField() {
    node().destroy();
}

void CharacterScript::onDestroy() {
    // Only the events of the controller still alive: a scene's teardown may have taken it first.
    if (BattleManager* battle = BattleManager::instance) {
        for (auto [event, id] : battleListeners) {
            // Stored pointers are only compared until one matches an event of the living
            // controller, so a listener entry for a controller already gone is never followed.
            if (event == &battle->onBattleStart || event == &battle->onCastlePlayerOneDestroyed ||
                event == &battle->onCastlePlayerTwoDestroyed) {
                event->remove(id);
            }
        }
    }
    battleListeners.clear();
}
