// One side's castle on the battlefield: health from the side's castle row, four damage bands, the hit
// flash, and the fall that ends the battle once.
#pragma once

#include <string>
#include <vector>

#include "data/Castle.h"
#include "match/MatchTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class CastleObject : public eng::Cloneable<CastleObject> {
public:
    enum class CastleState { Healthy = 0, Damaged1 = 1, Damaged2 = 2, Damaged3 = 3, Destroyed = 4 };

    PlayersSide owner = PlayersSide::PlayerOne;
    Castle castle;
    float healthScale = 1;  // the castle row's health is multiplied by it (free play's board sizes)
    float totalHealth = 0;
    float currentHealth = 0;
    CastleState castleState = CastleState::Healthy;
    eng::Event<> onCastleDamage;  // the band worsened, or the castle fell
    eng::Node* castleSpriteParent = nullptr;
    eng::Node* damageVisualEffect = nullptr;  // a white flash with a Sprite, hidden between hits
    std::vector<std::string> damageAudioClips;
    std::string destroyedAudioClip;
    eng::Node* damageParticle = nullptr;
    eng::Vec3 castleSpriteDefaultPos, damageVisualEffectOriginalScale;

    void start() override;
    // Takes the castle row and full health now (start() does it for a castle in the scene).
    void SetUp();
    void ReceiveDamage(float damageAmount);
    float healthShare() const { return totalHealth > 0 ? currentHealth / totalHealth : 0; }

private:
    void ShowHitFlash();
    void Play(const std::string& clip);
    void RestartParticle();
    bool setUp_ = false;
};
