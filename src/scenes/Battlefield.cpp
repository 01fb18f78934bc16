// Assembling the battlefield and the armies' soldier templates.
#include "scenes/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterHealthBar.h"
#include "battle/CharacterScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace {
// A particle burst template: `count` particles of `color` thrown up in a cone (an empty node without
// presentation).
std::unique_ptr<eng::Node> Burst(const std::string& name, int count, eng::Color color, float speed,
                                 float size, bool presentation) {
    // The caller owns the node. Without presentation it still gets a real, empty node, so the
    // pointers taken from it are never null.
    auto node = std::make_unique<eng::Node>(name);
    node->setActive(false);  // a template never runs; its copies are switched on
    if (!presentation) {
        return node;
    }
    auto& p = node->addComponent<eng::ParticleSystem>();
    p.burstCount = count;
    p.duration = 0.2f;
    p.lifetimeMin = 0.4f;
    p.lifetimeMax = 0.8f;
    // Speeds spread from half to full and particles shrink to a fifth: speed 4 gives 2 to 4, size
    // 0.35 ends at 0.07.
    p.speedMin = speed * 0.5f;
    p.speedMax = speed;
    p.spreadDegrees = 70;
    p.startColor = color;
    p.startSize = size;
    p.endSize = size * 0.2f;
    return node;
}

// The skeleton file of an army (assets/anim/<name>.skel.json).
const char* SkeletonName(ArmyType army) {
    // No default case, so a compiler that checks switches can point out a newly added army. A
    // value outside the enum falls through to the Vikings' skeleton.
    switch (army) {
        case ArmyType::Vikings:
            return "Vikings";
        case ArmyType::Ninjas:
            return "Ninjas";
        case ArmyType::Knights:
            return "Knights";
        case ArmyType::Wildlings:
            return "Wildlings";
        case ArmyType::ParsArmy:
            return "ParsArmy";
    }
    return "Vikings";
}

// The lower-case name goes into template names and sound paths, as in "vikings_rank1" and
// "sounds/vikings_spawn.ogg", so a change here must be matched by the sound files.
const char* ArmyName(ArmyType army) {
    switch (army) {
        case ArmyType::Vikings:
            return "vikings";
        case ArmyType::Ninjas:
            return "ninjas";
        case ArmyType::Knights:
            return "knights";
        case ArmyType::Wildlings:
            return "wildlings";
        case ArmyType::ParsArmy:
            return "parsarmy";
    }
    return "army";
}
}  // namespace

// Build() makes one package of templates per row, so an army without a row has no soldiers to
// copy. The table is built once and shared by reference.
const std::array<ArmySoldierSettings, 5>& Battlefield::ArmySettings() {
    // Tuned with the simulator: a 6 x 4 battle lasts 10 to 40 s and more boxes usually win it.
    static const std::array<ArmySoldierSettings, 5> settings{{
        {ArmyType::Vikings, 0.68f, 0.76f, 0.12f, 0.8f, 0.5f},
        {ArmyType::Ninjas, 0.75f, 0.84f, 0.10f, 0.7f, 0.4f},
        {ArmyType::Knights, 0.62f, 0.72f, 0.14f, 0.9f, 0.6f},
        {ArmyType::Wildlings, 0.72f, 0.8f, 0.11f, 0.8f, 0.5f},
        {ArmyType::ParsArmy, 0.65f, 0.74f, 0.13f, 0.8f, 0.5f},
    }};
    return settings;
}

BattlefieldLayout Battlefield::MatchLayout(int boardWidth, int boardHeight) {
    // Castles a little closer than the battle's default so that both fit the screen beside the board.
    constexpr float kCastleGap = 6.5f;
    constexpr float kMainHalfWidth = 6;  // the main game's board: 6 boxes of 2 units
    BattlefieldLayout layout;
    layout.boardWidth = boardWidth;
    layout.boardHeight = boardHeight;
    // The gap is measured from the board's edge, so a narrower board gets a wider one and the
    // castles stay put. With boxes of 2 units, 6 boxes give 6 + 6.5 - 6 = 6.5 and 4 boxes give
    // 8.5; CastleX() is 12.5 from the middle in both cases. The gap stays above zero up to 12
    // boxes.
    layout.castleGap = kMainHalfWidth + kCastleGap - float(boardWidth) * layout.boxSize / 2;
    return layout;
}

BattlefieldLayout Battlefield::FreePlayLayout(int boardWidth, int boardHeight) {
    constexpr int kMainBoxes = 6 * 4;
    BattlefieldLayout layout = MatchLayout(boardWidth, boardHeight);
    // More boxes bring more soldiers, but a wider board also stands closer to the castles: with the square
    // root of the box share a battle lasts about as long as the main game's at every size (docs/freeplay.md).
    layout.castleHealthScale = std::sqrt(float(boardWidth * boardHeight) / float(kMainBoxes));
    layout.soldierScale = 1;
    return layout;
}

// The order of the steps matters: the layout is stored before CastleX() and MakeSoldierTemplate()
// read it, the castles exist before the battle takes them, and the particle templates exist before
// the soldiers that point at them.
Battlefield& Battlefield::Build(eng::Node& parent, const BattlefieldLayout& layout) {
    eng::PhysicsLayers::define(kCharactersLayer, "Characters");
    eng::Node& field = parent.createChild("Battlefield");
    auto& self = field.addComponent<Battlefield>();
    self.layout = layout;
    auto& world = field.addComponent<eng::PhysicsWorld>();
    // Soldiers pass through one another: they stop by looking ahead, never by bumping.
    world.setLayerCollision(kCharactersLayer, kCharactersLayer, false);

    // Two units more than the board at the front and the back, so that soldiers from the outer
    // rows still meet the triggers: 4 rows of 2 units give a depth of 12, while the outer box
    // centres lie 3 from the middle.
    const float depth = float(layout.boardHeight) * layout.boxSize + 4;
    for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
        const float x = self.CastleX(side);
        // The sign that points away from the board on this side; it places the end trigger behind
        // the castle.
        const float outward = side == PlayersSide::PlayerOne ? -1.f : 1.f;
        eng::Node& castleNode =
            field.createChild(side == PlayersSide::PlayerOne ? "CastlePlayerOne" : "CastlePlayerTwo");
        castleNode.setLocalPosition({x, 0, 0});
        castleNode.setTag("Castle");
        auto& trigger = castleNode.addComponent<eng::BoxCollider>();
        trigger.size = {1, 1, depth};
        // A trigger reports the soldiers that reach it without blocking their way.
        trigger.isTrigger = true;
        castleNode.addComponent<eng::AudioSource>();
        auto& castle = castleNode.addComponent<CastleObject>();
        castle.owner = side;
        castle.healthScale = layout.castleHealthScale;
        castle.castleSpriteParent = &castleNode.createChild("CastleSprite");
        castle.castleSpriteParent->addComponent<eng::Sprite>().picture = "DotsAndBoxes/Themes/Castles/castle";
        castle.damageVisualEffect = &castleNode.createChild("DamageFlash");
        castle.damageVisualEffect->addComponent<eng::Sprite>().size = {3, 4};
        castle.damageParticle = &castleNode.createChild("DamageParticle");
        // The node itself is made in either case so that the castle's pointer is set; just the
        // particles depend on presentation.
        if (layout.presentation) {
            auto& dust = castle.damageParticle->addComponent<eng::ParticleSystem>();
            dust.burstCount = 25;
            dust.startColor = eng::Color::parse("#B9B2A5");
        }
        castle.damageAudioClips = {"sounds/castle_hit_1.ogg", "sounds/castle_hit_2.ogg",
                                   "sounds/castle_hit_3.ogg"};
        castle.destroyedAudioClip = "sounds/castle_destroyed.ogg";
        // Stored by side index, since the battle below takes entries 0 and 1; the loop has to fill
        // both first.
        self.castles[size_t(ToIndex(side))] = &castle;

        eng::Node& end = field.createChild("CharactersEnd");
        end.setTag("CharactersEnd");
        // Past the castle as seen from the board: with castles at -12.5 and 12.5 and a distance of
        // 2, the ends stand at -14.5 and 14.5.
        end.setLocalPosition({x + outward * layout.endBeyondCastle, 0, 0});
        auto& endTrigger = end.addComponent<eng::BoxCollider>();
        endTrigger.size = {1, 1, depth};
        endTrigger.isTrigger = true;
    }

    auto& battle = field.addComponent<BattleManager>();
    self.battle = &battle;
    battle.castles = {self.castles[0], self.castles[1]};
    battle.soldierScale = layout.soldierScale;
    auto spawn = Burst("SpawnEffect", 30, eng::Color::white(), 4, 0.35f, layout.presentation);
    // The plain pointer is taken before the move. It stays good afterwards, because moving a
    // unique_ptr or growing templates_ does not move the node, and the field owns the node from
    // then on.
    battle.spawnParticleEffect = spawn.get();
    self.templates_.push_back(std::move(spawn));
    self.templates_.push_back(
        Burst("AttackParticle", 8, eng::Color::parse("#FFE08A"), 3, 0.15f, layout.presentation));
    // This pointer and the two below are read by MakeSoldierTemplate(), so they must be set before
    // the loop over the armies; otherwise the soldiers would get null effects.
    self.attackParticle_ = self.templates_.back().get();
    self.templates_.push_back(
        Burst("DeathParticle", 20, eng::Color::parse("#8C857A"), 2.5f, 0.3f, layout.presentation));
    self.deathParticle_ = self.templates_.back().get();
    self.templates_.push_back(
        Burst("AttackToCastleParticle", 16, eng::Color::parse("#B9B2A5"), 4, 0.25f, layout.presentation));
    self.attackToCastleParticle_ = self.templates_.back().get();
    for (const ArmySoldierSettings& settings : ArmySettings()) {
        ArmyCharacterPackage package;
        package.armyType = settings.army;
        // Ranks run from 1 to 4, as the ownership values of closed boxes do. Five armies make 20
        // soldier templates; the package holds plain pointers to nodes that templates_ owns.
        for (int rank = 1; rank <= 4; ++rank) {
            self.templates_.push_back(self.MakeSoldierTemplate(settings, rank));
            package.charactersTemplates.push_back({self.templates_.back().get(), rank, 0, 0});
        }
        battle.characterTemplates.push_back(std::move(package));
    }
    return self;
}

// Builds one inactive soldier and hands over its ownership. The collider, script, badge and health
// bar are there with or without presentation, so a headless battle works with the same soldier
// minus its animated body.
std::unique_ptr<eng::Node> Battlefield::MakeSoldierTemplate(const ArmySoldierSettings& settings, int rank) {
    const std::string name = std::string(ArmyName(settings.army)) + "_rank" + std::to_string(rank);
    auto soldier = std::make_unique<eng::Node>(name);
    // Set on the node that carries the capsule: Build() switches collisions off within this layer,
    // and on another layer soldiers would bump into one another.
    soldier->setLayer(kCharactersLayer);
    soldier->addComponent<eng::Rigidbody>();
    auto& capsule = soldier->addComponent<eng::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.6f;
    soldier->addComponent<eng::AudioSource>();
    auto& script = soldier->addComponent<CharacterScript>();
    script.runVelocity = settings.runVelocity;
    script.fastRunVelocity = settings.fastRunVelocity;
    script.normalAttackAnimationDuration = settings.normalAttackAnimationDuration;
    script.deathAnimationDuration = settings.deathAnimationDuration;
    script.fastRunDelay = settings.fastRunDelay;
    // Reaches 0.1 past the capsule's radius of 0.35, so with the capsule centred on the node the
    // look-ahead ray starts outside the soldier's own collider.
    script.rayCastEmitPoint = {0.45f, 0.5f, 0};
    const std::string army = ArmyName(settings.army);
    script.attackParticle = attackParticle_;
    script.deathParticle = deathParticle_;
    script.attackToCastleParticle = attackToCastleParticle_;
    // The army's lower-case name completes the paths, so each army needs its files under the same
    // set of endings.
    script.spawnAudioClips = {"sounds/" + army + "_spawn.ogg", "sounds/" + army + "_spawn_2.ogg"};
    script.attackAudioClips = {"sounds/" + army + "_attack_1.ogg", "sounds/" + army + "_attack_2.ogg"};
    script.damageAudioClips = {"sounds/" + army + "_damage.ogg", "sounds/" + army + "_damage_2.ogg"};
    script.deathAudioClips = {"sounds/" + army + "_death.ogg"};
    script.rushCryAudioClips = {"sounds/" + army + "_rush.ogg"};
    if (layout.presentation) {
        auto& skeleton = soldier->createChild("Body").addComponent<eng::SkeletonAnimation>();
        skeleton.skeleton = SkeletonName(settings.army);
    }
    eng::Node& badge = soldier->createChild("LevelUI");
    // Stands 0.3 above the health bar at 1.8, so that the two do not share one spot.
    badge.setLocalPosition({0, 2.1f, 0});
    badge.addComponent<eng::Sprite>().picture = "ui/rank" + std::to_string(rank);
    eng::Node& bar = soldier->createChild("HealthBar");
    bar.setLocalPosition({0, 1.8f, 0});
    bar.addComponent<CharacterHealthBar>();
    bar.createChild("Filler").addComponent<eng::Sprite>().size = {1, 0.15f};
    soldier->setActive(false);  // a template never runs; its copies are switched on
    return soldier;
}

// The middle of a box on the ground, with the board centred on the field's origin. Rows run
// towards negative z: on a 6 x 4 board with boxes of 2 units, left is -6 and top is 4, so box (0,
// 0) gives (-5, 0, 3) and box (5, 3) gives (5, 0, -3). The indices are not checked against the
// board.
eng::Vec3 Battlefield::BoxSpawnPoint(XY xy) const {
    const float left = -float(layout.boardWidth) * layout.boxSize / 2;
    const float top = float(layout.boardHeight) * layout.boxSize / 2;
    return {left + layout.boxSize * (float(xy.x) + 0.5f), 0, top - layout.boxSize * (float(xy.y) + 0.5f)};
}

// Half the board's width plus the gap, mirrored about the middle: player one stands at negative x,
// player two at positive x. It reads the stored layout, so it is of use only once that is set.
float Battlefield::CastleX(PlayersSide side) const {
    const float edge = float(layout.boardWidth) * layout.boxSize / 2 + layout.castleGap;
    return side == PlayersSide::PlayerOne ? -edge : edge;
}
