// The battle controller: soldiers from closed boxes, the battle's start and its single end.
#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "board/BoardManager.h"
#include "data/ORMLayer.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "ui/LanguageManager.h"

// Runs one battle, from the first soldier dropped on the field to one reported winner. Soldiers
// are copied from the templates of their side's army, take their stats from the Character rows and
// subscribe to the start and castle events, so one raise reaches them all. A fallen castle, a
// resignation and the death of the last soldier all lead to StartMatchEnd, whose flag lets only
// the first through. Calls to the surroundings mostly go through `links`, filled at construction.
// SetUp has to come before any soldier, and GetReadyForBattle before the per-side counts mean
// anything.
eng::Gradient ToGradient(const SpawnEffectGradient& g) {
    // Each key time of either list becomes one key, with the colour and the alpha each list has there.
    auto colorAt = [&](float t) {
        const auto& k = g.colorKeys;
        if (k.empty()) {
            return eng::Color::white();
        }
        if (t <= k.front().time) {
            return k.front().color;
        }
        // Expects the keys in rising time order. A segment is reached only when t lies past the
        // key before it, so the divisor below is above zero even when two keys share a time.
        for (size_t i = 1; i < k.size(); ++i) {
            if (t <= k[i].time) {
                return eng::Color::lerp(k[i - 1].color, k[i].color,
                                        (t - k[i - 1].time) / (k[i].time - k[i - 1].time));
            }
        }
        return k.back().color;
    };
    auto alphaAt = [&](float t) {
        const auto& k = g.alphaKeys;
        if (k.empty()) {
            return 1.f;
        }
        if (t <= k.front().time) {
            return k.front().alpha;
        }
        for (size_t i = 1; i < k.size(); ++i) {
            if (t <= k[i].time) {
                float f = (t - k[i - 1].time) / (k[i].time - k[i - 1].time);
                return k[i - 1].alpha + (k[i].alpha - k[i - 1].alpha) * f;
            }
        }
        return k.back().alpha;
    };
    // For the landing effect the times are 0.6 and 1.0 from the colours, 0.7 and 1.0 from the
    // alphas, which merge into 0.6, 0.7 and 1.0. At 0.7 the colour is a quarter of the way to
    // white and the alpha still 1; at 1.0 it is white with alpha 0.
    std::vector<float> times;
    for (const auto& k : g.colorKeys) {
        times.push_back(k.time);
    }
    for (const auto& k : g.alphaKeys) {
        times.push_back(k.time);
    }
    // std::unique drops only neighbours that are equal, so the sort has to come first.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<eng::GradientKey> keys;
    for (float t : times) {
        keys.push_back({t, colorAt(t).withAlpha(alphaAt(t))});
    }
    return eng::Gradient(std::move(keys));
}

// The links exist from construction on, so the scene can replace any of them before start() or the
// first soldier makes use of them.
BattleManager::BattleManager() {
    FillLinksFromReachableParts();
}

void BattleManager::awake() {
    claimInstance(this, /*keepAcrossScenes=*/false);
}

void BattleManager::start() {
    SetUp();
}

void BattleManager::onDestroy() {
    releaseInstance(this);
}

// Each function looks its singleton up when called, not now, so the parts may be created after
// this object or go away before it. Missing data throws, since no battle can be set up without an
// army; a missing match controller just makes its calls do nothing.
void BattleManager::FillLinksFromReachableParts() {
    // PlayerOne from the stored profile, PlayerTwo from the opponent's set-up (its Player's profile).
    links.getArmyType = [](PlayersSide side) {
        // An absent profile falls through to the Player below, so PlayerOne's army can still come
        // from the match controller.
        if (side == PlayersSide::PlayerOne && ORMLayer::instance) {
            auto profile = ORMLayer::instance->GetProfile(false);
            if (profile) {
                return ORMLayer::instance->GetArmyTypeById(profile->currentArmyId);
            }
        }
        if (Player* player =
                GameplayManager::instance ? GameplayManager::instance->GetPlayer(side) : nullptr) {
            return player->userProfile.armyType;
        }
        throw std::logic_error("BattleManager: no profile or player tells the army of a side");
    };
    links.getCastle = [](PlayersSide side) {
        if (side == PlayersSide::PlayerOne && ORMLayer::instance) {
            auto profile = ORMLayer::instance->GetProfile(false);
            if (profile) {
                return ORMLayer::instance->GetCastleById(profile->currentCastleId);
            }
        }
        if (Player* player =
                GameplayManager::instance ? GameplayManager::instance->GetPlayer(side) : nullptr) {
            return player->userProfile.castle;
        }
        throw std::logic_error("BattleManager: no profile or player tells the castle of a side");
    };
    links.getCharacter = [](ArmyType army, int rank) {
        if (!ORMLayer::instance) {
            throw std::logic_error("BattleManager: no ORMLayer to read Character rows from");
        }
        return ORMLayer::instance->GetCharacter(army, rank);
    };
    // Without a board the answer is 4 rows, the count at which InstantiateCharacter leaves
    // soldiers at their template's size.
    links.boardHeight = [] { return BoardManager::instance ? BoardManager::instance->boardHeight : 4; };
    links.battleFinished = [](PlayersSide winner, bool fromResignMode) {
        if (GameplayManager::instance) {
            GameplayManager::instance->BattleFinished(winner, fromResignMode);
        }
    };
    links.playClip = [](BattleClip clip) {
        GameplayManager* g = GameplayManager::instance;
        if (!g) {
            return;
        }
        switch (clip) {
            case BattleClip::BattleStart:
                g->PlaySound(g->battleStartDialogAudioClip);
                break;
            case BattleClip::WarHorn:
                g->PlaySound(g->warHornAudioClip);
                break;
            case BattleClip::RushCrySmall:
                g->PlaySound(g->rushCrySmallAudioClip);
                break;
            case BattleClip::RushCryMedium:
                g->PlaySound(g->rushCryMediumAudioClip);
                break;
            case BattleClip::RushCryLarge:
                g->PlaySound(g->rushCryLargeAudioClip);
                break;
        }
    };
    links.castleHealthChanged = [](PlayersSide side) {
        if (Player* player =
                GameplayManager::instance ? GameplayManager::instance->GetPlayer(side) : nullptr) {
            player->CastleHealthChanged();
        }
    };
    // These start as empty functions rather than unset ones, because calling an unset
    // std::function throws and the battle calls them without a check. `resignQuestion` is the one
    // left unset, and ResignRequested tests for it.
    links.playStartGameShieldAnimation = [](float) {};
    links.shakeCamera = [] {};
    links.shakeCameraInYDirections = [] {};
    links.hideInGamePauseMenu = [] {
        if (GameplayManager::instance) {
            GameplayManager::instance->HideInGamePauseMenu();
        }
    };
    links.showInGamePauseMenu = [] {
        if (GameplayManager::instance) {
            GameplayManager::instance->ShowInGamePauseMenu();
        }
    };
    // The confirmation is the match scene's, reached through the match controller.
    links.showConfirmDialog = [](const std::string& title, std::function<void()> onConfirm,
                                 std::function<void()> onCancel) {
        if (GameplayManager::instance) {
            GameplayManager::instance->scene().ShowConfirmDialog(title, std::move(onConfirm),
                                                                 std::move(onCancel));
        }
    };
    links.hideConfirmDialog = [] {
        if (GameplayManager::instance) {
            GameplayManager::instance->HideConfirmDialog();
        }
    };
    // With no LanguageManager the key itself is shown.
    links.localizedText = [](const std::string& key) {
        return LanguageManager::instance ? LanguageManager::instance->GetLanguageTextText(key) : key;
    };
    links.playParticle = [](eng::Node& effect, std::optional<float> forceX) {
        if (auto* particles = effect.getComponent<eng::ParticleSystem>()) {
            if (forceX) {
                particles->force.x = *forceX;
            }
            particles->play();
        }
    };
    links.restartParticle = [](eng::Node& effect) {
        if (auto* particles = effect.getComponent<eng::ParticleSystem>()) {
            particles->stop();
            particles->play();
        }
    };
    links.setSpawnGradient = [](eng::Node& effect, const SpawnEffectGradient& gradient) {
        if (auto* particles = effect.getComponent<eng::ParticleSystem>()) {
            particles->colorOverLifetime = ToGradient(gradient);
        }
    };
}

// Runs once, from start() or from the first InstantiateCharacter, whichever comes first. A second
// run would clear the events and so cut off soldiers already subscribed to them.
void BattleManager::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    onBattleStart = {};
    onCastlePlayerOneDestroyed = {};
    onCastlePlayerTwoDestroyed = {};
    rushCryAudioClipPlayed = false;
    // Soldiers hang under the scene's root, so this node's own position and scale do not affect
    // them; without a scene this node is the parent.
    eng::Node& root = node().scene() ? node().scene()->root() : node();
    charactersParent = &root.createChild("Characters Parent");
    charactersParent->setLocalPosition({0, 0, 0});
    FillSideTemplates(PlayersSide::PlayerOne, currentArmyCharactersOfPlayerOne);
    FillSideTemplates(PlayersSide::PlayerTwo, currentArmyCharactersOfPlayerTwo);
}

// Copies health and attack from the Character rows into the templates themselves and collects
// pointers to them. `characterTemplates` must therefore not grow, shrink or be reordered
// afterwards. Two sides with the same army share the same templates, which does no harm as both
// read the same rows.
void BattleManager::FillSideTemplates(PlayersSide side, std::vector<CharacterTemplate*>& out) {
    out.clear();
    ArmyType army = links.getArmyType(side);
    auto package = std::find_if(characterTemplates.begin(), characterTemplates.end(),
                                [army](const ArmyCharacterPackage& p) { return p.armyType == army; });
    if (package == characterTemplates.end()) {
        throw std::out_of_range("BattleManager: no soldier templates for army " +
                                std::to_string(static_cast<int>(army)));
    }
    for (CharacterTemplate& t : package->charactersTemplates) {
        Character row = links.getCharacter(army, t.rank);
        t.health = row.health;
        t.attack = row.attack;
        out.push_back(&t);
    }
}

// Looks up by position in the side's list, counted from 0, and not by the template's `rank` field.
// The order of the templates in the army's package thus decides which soldier a box gives.
CharacterTemplate& BattleManager::GetCharacterByRank(int rank, PlayersSide owner) {
    auto& list =
        owner == PlayersSide::PlayerOne ? currentArmyCharactersOfPlayerOne : currentArmyCharactersOfPlayerTwo;
    if (rank < 0 || rank >= int(list.size())) {
        throw std::out_of_range("BattleManager: no soldier template at position " + std::to_string(rank) +
                                " of the side's army");
    }
    return *list[rank];
}

Castle BattleManager::GetCastle(PlayersSide owner) {
    return links.getCastle(owner);
}

// Gives null when no castle is listed for the side or its entry is null, so callers have to check.
CastleObject* BattleManager::GetCastleObject(PlayersSide side) const {
    size_t i = size_t(ToIndex(side));
    return i < castles.size() ? castles[i] : nullptr;
}

// The owner's colour (red for PlayerTwo, blue otherwise) holds until 0.6 of the lifetime and turns
// white by the end, while the effect stays opaque until 0.7 and then fades out.
SpawnEffectGradient BattleManager::SpawnGradientFor(PlayersSide owner) {
    eng::Color ownerColor =
        owner == PlayersSide::PlayerTwo ? eng::Color(1, 0, 0, 1) : eng::Color::fromBytes(20, 40, 165, 255);
    return {{{ownerColor, 0.6f}, {eng::Color::white(), 1.0f}}, {{1.0f, 0.7f}, {0.0f, 1.0f}}};
}

// Drops one soldier for a closed box and returns its attack. The ownership value 1 to 4 picks
// template position 0 to 3, so a box of value 3 gives the template at position 2. The range and
// the template's object are checked before anything is created, so those errors leave no half-made
// soldier behind.
float BattleManager::InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position,
                                          XY spawnXY) {
    if (ownershipValue < 1 || ownershipValue > 4) {
        throw std::out_of_range("BattleManager::InstantiateCharacter: ownershipValue " +
                                std::to_string(ownershipValue) + " is outside 1 to 4");
    }
    SetUp();
    CharacterTemplate& templ = GetCharacterByRank(ownershipValue - 1, owner);
    if (!templ.soldierTemplate) {
        throw std::logic_error("BattleManager: the soldier template of rank " + std::to_string(templ.rank) +
                               " has no object");
    }
    const eng::Vec3 dropPoint = position + eng::Vec3(0, dropHeight, 0);
    eng::Node& soldierNode = eng::Node::instantiate(*templ.soldierTemplate, *charactersParent, dropPoint);
    soldierNode.setActive(true);
    eng::Node* effect = nullptr;
    if (spawnParticleEffect) {
        effect = &eng::Node::instantiate(*spawnParticleEffect, *charactersParent, dropPoint);
        effect->setActive(true);
        links.setSpawnGradient(*effect, SpawnGradientFor(owner));
        links.playParticle(*effect, std::nullopt);
    }

    // Soldiers shrink as the board gets more rows, unless the scene sets their size.
    const int rows = std::max(1, links.boardHeight());
    // With 8 rows and a template scale of 1 this gives 0.5. The template's X scale is used for all
    // three axes, so a template with uneven scales becomes even. The lower limit of 1 row keeps
    // the division valid.
    const float scale = soldierScale.value_or(4.0f / float(rows)) * soldierNode.localScale().x;
    soldierNode.setLocalScale({scale, scale, scale});

    auto* soldier = soldierNode.getComponent<CharacterScript>();
    if (!soldier) {
        throw std::logic_error("BattleManager: a soldier template needs a CharacterScript");
    }
    soldier->Initialize(owner, spawnXY, float(templ.health), float(templ.attack));
    instantiatedCharacters.push_back(soldier);
    // The soldier keeps each event together with what add() returned, which is what it takes to
    // remove the listener. The listeners hold a plain pointer to the soldier, so they must not be
    // raised once it is gone.
    soldier->battleListeners.push_back(
        {&onBattleStart, onBattleStart.add([soldier] { soldier->StartBattle(); })});
    // The events name the castle that fell, so their meaning depends on the side: when PlayerTwo's
    // castle falls, PlayerOne's soldiers play Victory and PlayerTwo's play Loose.
    const bool mine = owner == PlayersSide::PlayerOne;
    soldier->battleListeners.push_back(
        {&onCastlePlayerOneDestroyed,
         onCastlePlayerOneDestroyed.add([soldier, mine] { mine ? soldier->Loose() : soldier->Victory(); })});
    soldier->battleListeners.push_back(
        {&onCastlePlayerTwoDestroyed,
         onCastlePlayerTwoDestroyed.add([soldier, mine] { mine ? soldier->Victory() : soldier->Loose(); })});

    // Landing: squashed thin and tall, it falls and takes its shape back.
    const eng::Vec3 s = soldierNode.localScale();
    // `s` has to be read before this line, since the scaling below returns to it. A soldier at 0.5
    // starts at 0.1 wide and 2.5 tall and ends at 0.5 again.
    soldierNode.setLocalScale({s.x / 5, s.y * 5, s.z / 5});
    moveYTo(soldierNode, position.y, landingDuration, {.ease = eng::Ease::InCirc});
    if (effect) {
        moveYTo(*effect, position.y, landingDuration, {.ease = eng::Ease::InCirc});
        // The copy goes once its burst is over.
        eng::Node* e = effect;
        // The tween changes nothing and serves as a timer: its end destroys the effect 2 seconds
        // after the landing.
        tweenFloat(0, 1, landingDuration + 2.0f, [](float) {},
                   {.onComplete = [e] { e->destroy(); }, .target = e});
    }
    scaleTo(soldierNode, s, landingDuration, {.ease = eng::Ease::InQuad});
    soldier->startRoutine(SpawnRoutine(*soldier));
    return float(templ.attack);
}

// Times the sound and the camera shake to 0.45 seconds into the spawn animation, then waits for
// the rest of it: an animation of 1.2 seconds leaves 0.75. One shorter than 0.45 leaves no further
// wait. The state is tested after each wait because it can change while the routine is suspended,
// and going on would replace the final pose with the idle one.
eng::Routine BattleManager::SpawnRoutine(CharacterScript& soldier) {
    // A match given up while the soldier lands freezes it in its victory or lose pose: the landing's
    // later steps are scheduled calls of the soldier that end with it.
    auto frozen = [&soldier] {
        return soldier.characterState == CharacterState::Victory ||
               soldier.characterState == CharacterState::Loose;
    };
    soldier.switchToSpawnAnimation();
    co_await eng::WaitSeconds{0.45};
    if (frozen()) {
        co_return;
    }
    soldier.PlayCreationSFX();
    links.shakeCameraInYDirections();
    co_await eng::WaitSeconds{std::max(0.0, double(soldier.spawnAnimationDuration) - 0.45)};
    if (frozen()) {
        co_return;
    }
    soldier.switchToIdleAnimation();
}

// Splits the soldiers by side for DecideRushCry. The lists are cleared first, so calling this
// again before the start does not count a soldier twice. Once the battle has begun it does
// nothing, as CharacterDied is then shrinking those lists.
void BattleManager::GetReadyForBattle(float animDuration) {
    if (battleStarted) {
        return;
    }
    charactersOfPlayerOne.clear();
    charactersOfPlayerTwo.clear();
    for (CharacterScript* soldier : instantiatedCharacters) {
        (soldier->ownerPlayerSide == PlayersSide::PlayerTwo ? charactersOfPlayerTwo : charactersOfPlayerOne)
            .push_back(soldier);
    }
    links.playStartGameShieldAnimation(animDuration);
    links.playClip(BattleClip::BattleStart);
}

void BattleManager::PlayWarHorn() {
    links.playClip(BattleClip::WarHorn);
}

void BattleManager::StartBattle() {
    if (battleStarted) {
        return;
    }
    battleStarted = true;
    eng::Log::info("battle begins: ", instantiatedCharacters.size(), " soldiers");
    onBattleStart.raise();
}

// Takes the soldier out of all three lists before anything is decided, so the rush cry and the end
// both see the field without it. When nobody is left, the castle with the larger share of its
// health wins.
void BattleManager::CharacterDied(CharacterScript& soldier) {
    auto it = std::find(instantiatedCharacters.begin(), instantiatedCharacters.end(), &soldier);
    if (it == instantiatedCharacters.end()) {
        return;  // already counted: a soldier leaves the battle once
    }
    instantiatedCharacters.erase(it);
    std::erase(charactersOfPlayerOne, &soldier);
    std::erase(charactersOfPlayerTwo, &soldier);
    DecideRushCry();
    if (instantiatedCharacters.empty()) {
        CastleObject* one = GetCastleObject(PlayersSide::PlayerOne);
        CastleObject* two = GetCastleObject(PlayersSide::PlayerTwo);
        float shareOne = one ? one->healthShare() : 0;
        float shareTwo = two ? two->healthShare() : 0;
        // H1 / T1 >= H2 / T2, compared without dividing so that equal shares stay equal.
        bool playerOneWins =
            one && two ? one->currentHealth * two->totalHealth >= two->currentHealth * one->totalHealth
                       : shareOne >= shareTwo;
        StartMatchEnd(playerOneWins ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo, false);
    }
}

// Sounds at most once, at the first death that leaves one side empty and the other not. While both
// sides stand the count is 0; after that the difference is simply the number of survivors, so 0
// against 5 plays the medium cry.
void BattleManager::DecideRushCry() {
    if (rushCryAudioClipPlayed) {
        return;
    }
    const int one = int(charactersOfPlayerOne.size());
    const int two = int(charactersOfPlayerTwo.size());
    const int count = one > 0 && two > 0 ? 0 : std::abs(one - two);
    if (count == 0) {
        return;
    }
    if (count == 3) {
        links.playClip(BattleClip::RushCrySmall);
    } else if (count == 4 || count == 5) {
        links.playClip(BattleClip::RushCryMedium);
    } else if (count >= 6) {
        links.playClip(BattleClip::RushCryLarge);
    }
    // Also set for one or two survivors, who get no clip; the question is then settled for the
    // rest of the battle.
    rushCryAudioClipPlayed = true;
}

// The guard comes before the events, so a castle falling after the end does not change the
// soldiers' poses. The events are raised before the result is reported, so soldiers take their
// final pose first.
void BattleManager::CastleDestroyed(CastleObject& castle, bool fromResignMode) {
    if (matchEndStarted) {
        return;
    }
    if (castle.owner == PlayersSide::PlayerTwo) {
        onCastlePlayerTwoDestroyed.raise();
    } else {
        onCastlePlayerOneDestroyed.raise();
    }
    StartMatchEnd(OtherSide(castle.owner), fromResignMode);
}

void BattleManager::PlayerOneLost(bool fromResignMode) {
    SideLost(PlayersSide::PlayerOne, fromResignMode);
}

// A side that gives up loses through the same path as one whose castle fell. The castle made here
// belongs to no scene and only carries the owner; the castles on the field keep their health. It
// is created once and reused.
void BattleManager::SideLost(PlayersSide loser, bool fromResignMode) {
    if (!detachedCastle_) {
        detachedCastle_ = std::make_unique<eng::Node>("Resigned Castle");
        detachedCastle_->addComponent<CastleObject>();
    }
    CastleObject& castle = *detachedCastle_->getComponent<CastleObject>();
    castle.owner = loser;
    CastleDestroyed(castle, fromResignMode);
}

void BattleManager::StartMatchEnd(PlayersSide winner, bool fromResignMode) {
    if (matchEndStarted) {
        return;
    }
    // Set before the call below, so anything that call triggers cannot report a second result.
    matchEndStarted = true;
    eng::Log::info("battle over: ", winner == PlayersSide::PlayerOne ? "PlayerOne" : "PlayerTwo", " wins",
                   fromResignMode ? " (resignation)" : "");
    links.battleFinished(winner, fromResignMode);
}

void BattleManager::PlayerOneResignedRequested() {
    ResignRequested(PlayersSide::PlayerOne);
}

// The side is stored because the dialog's confirm callback does not carry it. Both callbacks hold
// `this`, so the dialog must not call them after the battle is destroyed.
void BattleManager::ResignRequested(PlayersSide side) {
    resigning = true;
    resigningSide = side;
    links.hideInGamePauseMenu();
    const std::string question =
        links.resignQuestion ? links.resignQuestion(side) : links.localizedText("FromCode_SureToResign");
    links.showConfirmDialog(
        question, [this] { PlayerOneResignedConfirmed(); }, [this] { ShowInGamePauseMenuAgain(); });
}

// Serves whichever side asked, despite its name. If the battle ended while the dialog was open,
// CastleDestroyed returns early and the earlier result stands.
void BattleManager::PlayerOneResignedConfirmed() {
    links.hideConfirmDialog();
    SideLost(resigningSide, true);
}

// The cancel path: it withdraws the request and brings back the menu that ResignRequested hid.
void BattleManager::ShowInGamePauseMenuAgain() {
    resigning = false;
    links.showInGamePauseMenu();
}
