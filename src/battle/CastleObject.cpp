// The castle's damage bands, hit flash and fall.
#include "battle/CastleObject.h"

#include "battle/BattleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

// Takes a castle from full health to its fall, one hit at a time. SetUp fixes the starting health
// once; after that ReceiveDamage drives everything: it lowers the health, starts the flash, sounds
// and particle, and reports to the battle controller through its links. The castle's state is both
// the current damage band and the latch that lets the fall be reported a single time. Without a
// battle controller the health and the bands still work, but nothing is reported.
void CastleObject::start() {
    SetUp();
}

void CastleObject::SetUp() {
    // A second call must not refill the health, so setting up early by hand and again through
    // start() is harmless.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    if (BattleManager::instance) {
        castle = BattleManager::instance->GetCastle(owner);
    }
    castleState = CastleState::Healthy;
    // A row of 200 health with a healthScale of 1.5 starts at 300; the bands below are shares of
    // this scaled total.
    currentHealth = totalHealth = float(castle.health) * healthScale;
    if (castleSpriteParent) {
        castleSpriteDefaultPos = castleSpriteParent->localPosition();
    }
    if (damageVisualEffect) {
        damageVisualEffectOriginalScale = damageVisualEffect->localScale();
        damageVisualEffect->setActive(false);
    }
}

void CastleObject::ReceiveDamage(float damageAmount) {
    BattleManager* battle = BattleManager::instance;
    currentHealth -= damageAmount;
    ShowHitFlash();
    if (battle) {
        battle->links.shakeCamera();
    }
    // Overkill is cut to exactly 0, which lets the test for the fall below compare with ==, and
    // the health listeners are told only after the cut.
    if (currentHealth <= 0) {
        currentHealth = 0;
    }
    if (battle) {
        battle->links.castleHealthChanged(owner);
    }
    if (currentHealth == 0) {
        RestartParticle();
        Play(destroyedAudioClip);
        // Hits on a castle that has already fallen still replay the particle and the sound, but
        // stop here, so the battle's end is not reported again.
        if (castleState == CastleState::Destroyed) {
            return;
        }
        // Set before the battle controller is called, so a further hit during that call would
        // already find the castle fallen.
        castleState = CastleState::Destroyed;
        // Soldiers touching a fallen castle leave the field instead of hitting it.
        node().setTag("CharactersEnd");
        if (battle) {
            battle->CastleDestroyed(*this, false);
        }
        onCastleDamage.raise();
        return;
    }
    const float t = totalHealth;
    const float h = currentHealth;
    // Tested from the worst band up, since a low health meets the milder conditions too. With a
    // total of 200, 50 gives Damaged3, 100 gives Damaged2, 150 gives Damaged1 and 151 is still
    // Healthy.
    CastleState band = h <= 0.25f * t   ? CastleState::Damaged3
                       : h <= 0.5f * t  ? CastleState::Damaged2
                       : h <= 0.75f * t ? CastleState::Damaged1
                                        : CastleState::Healthy;
    if (damageAudioClips.empty()) {
        eng::Log::error("castle of ", owner == PlayersSide::PlayerOne ? "PlayerOne" : "PlayerTwo",
                        " has no hit clip: give it at least one damage audio clip");
    } else {
        Play(damageAudioClips[size_t(eng::Random::Range(0, int(damageAudioClips.size())))]);
    }
    RestartParticle();
    if (band == CastleState::Healthy) {
        castleState = CastleState::Healthy;
    } else if (band != castleState) {
        // Stored before the event is raised, so that listeners read the new band; a hit that stays
        // within the same band raises nothing.
        castleState = band;
        onCastleDamage.raise();
    }
}

void CastleObject::ShowHitFlash() {
    if (!damageVisualEffect) {
        return;
    }
    eng::Node* flash = damageVisualEffect;
    flash->setActive(true);
    const eng::Vec3 s = flash->localScale();
    tweenFloat(0, 1, 0.3f,
               [flash](float alpha) {
                   if (auto* sprite = flash->getComponent<eng::Sprite>()) {
                       sprite->color = eng::Color::white().withAlpha(alpha);
                   }
               },
               {.pingPongCycles = 1, .onComplete = [flash] { flash->setActive(false); }, .target = flash});
    // Starts from the width saved in SetUp and not from the current one, which a flash still
    // running may have stretched; otherwise quick hits would widen it further and further. A width
    // of 2 swells to 5.
    const float x = damageVisualEffectOriginalScale.x;
    tweenFloat(x, 2.5f * x, 0.3f,
               [flash, s](float v) {
                   flash->setLocalScale({v, s.y, s.z});
               },
               {.pingPongCycles = 1, .target = flash});
}

void CastleObject::Play(const std::string& clip) {
    if (clip.empty()) {
        return;
    }
    if (auto* source = node().getComponent<eng::AudioSource>()) {
        source->clip = clip;
        source->play();
    }
}

void CastleObject::RestartParticle() {
    if (damageParticle && BattleManager::instance) {
        BattleManager::instance->links.restartParticle(*damageParticle);
    }
}
