// Bindings of player values to widgets.
#include "ui/PlayerUI.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "battle/CastleObject.h"
#include "data/ORMLayer.h"
#include "data/Player.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/core/Ticks.h"
#include "platform/input/TapArea.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/ShapedLabel.h"

namespace {

// Ties one value of a match player, chosen by `dataType`, to the label, sprite, bar or child nodes
// of the component's own node. An enable schedules BindAndRefresh, which watches for rebuilt
// players, binds the item to its events and draws it through Refresh. Those events then call
// Refresh again or one of the counting methods. The XP bar drives the separate XP, level and
// requirement labels by raising events on the player, so that they move with it. A widget
// remembers one tween id, and its handlers cancel that tween before they start another.
constexpr const char* kBindInvoke = "BindAndRefresh";
constexpr const char* kLifeTimerInvoke = "RefreshLifeTimer";
// Upper limits for the loops over child nodes; a node with fewer children ends the loop earlier.
constexpr int kLifeSlots = 5;
constexpr int kArmyCharacters = 5;
const char* const kEnergyFull = "ic_energy_full";
const char* const kEnergyEmpty = "ic_energy_empty";
const char* const kWinnerPercentColour = "#C5FF7BFF";
const char* const kLoserPercentColour = "#F8A8A8FF";
const char* const kWinnerBarColour = "#5D7A1AFF";
const char* const kLoserBarColour = "#AD2740FF";

// Plain decimal of the value rounded to the nearest integer, halves to even.
std::string WholeNumber(float value) {
    // nearbyint follows the current rounding mode, which by default sends 2.5 to "2" and 3.5 to
    // "4".
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// General format: no trailing zeros ("60", "12.5").
std::string GeneralNumber(float value) {
    char text[32];
    // %g keeps six significant digits: 123456 stays exact, while 1234567 would be written as
    // 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Without a match controller neither side is the winner, so both get the loser's colours.
bool IsWinner(PlayersSide side) {
    return GameplayManager::instance != nullptr && GameplayManager::instance->winner == side;
}

// A title that names no text is logged and shown as empty. Catching the exception here keeps it
// from leaving Refresh, which also runs as an event listener.
std::string LocalizedTitle(const std::string& title) {
    try {
        return LanguageManager::Get().GetLanguageTextText(std::string_view(title));
    } catch (const std::out_of_range& e) {
        eng::Log::warning("PlayerUI: castle title \"", title, "\" names no text: ", e.what());
        return {};
    }
}

}  // namespace

// Only the base, the side and the data type are carried over. The other members start from their
// defaults, so a clone makes its own subscriptions and does not share the source's tween.
PlayerUI::PlayerUI(const PlayerUI& other)
    : eng::Cloneable<PlayerUI>(other), playersSide(other.playersSide), dataType(other.dataType) {}

// ---- life cycle ----------------------------------------------------------------------------------------

void PlayerUI::onEnable() {
    // Dropping a call that is still waiting keeps a quick disable and enable from binding twice.
    cancelInvoke(kBindInvoke);
    invoke(kBindInvoke, kBindDelay, [this] { BindAndRefresh(); });
}

void PlayerUI::onDisable() {
    // Only the waiting bind is dropped. The subscriptions stay until onDestroy or Rebind, so a
    // disabled widget still follows its events.
    cancelInvoke(kBindInvoke);
}

void PlayerUI::onDestroy() {
    subscriptions_.Clear();
}

void PlayerUI::BindAndRefresh() {
    // The watch comes before Bind, so that a widget enabled before its player exists is still told
    // when the players are set up. Bind comes before Refresh because it sets `player` and the
    // cached last castle health that Refresh reads.
    WatchPlayersRebuilt();
    if (!bound_) {
        Bind();
    }
    Refresh();
}

void PlayerUI::WatchPlayersRebuilt() {
    GameplayManager* gameplay = GameplayManager::instance;
    // The flag keeps later enables from adding a second listener. Without a match controller it
    // stays false, and the next BindAndRefresh tries again.
    if (gameplay == nullptr || watchingRebuild_) {
        return;
    }
    watchingRebuild_ = true;
    Subscribe(gameplay->onPlayersInitialized, &PlayerUI::Rebind);
}

void PlayerUI::Rebind() {
    // The tween goes first, since the callbacks of the XP bar refer to the old player.
    cancelTween(lastTweenIndex);
    // This also drops the listener on onPlayersInitialized, so `watchingRebuild_` has to be reset
    // with it; otherwise BindAndRefresh would not watch for the next rebuild.
    subscriptions_.Clear();
    bound_ = false;
    watchingRebuild_ = false;
    player = nullptr;
    BindAndRefresh();
}

// ---- subscriptions -------------------------------------------------------------------------------------

void PlayerUI::Subscribe(eng::Event<>& event, void (PlayerUI::*handler)()) {
    subscriptions_.Add(event, [this, handler] { (this->*handler)(); });
}

void PlayerUI::Bind() {
    GameplayManager* gameplay = GameplayManager::instance;
    player = gameplay != nullptr ? gameplay->GetPlayer(playersSide) : nullptr;
    if (player == nullptr) {
        return;  // no player yet: the next enable tries again
    }
    // Set only once a player is found. From here on `gameplay` is not null either, since the
    // player came from it, and the cases below use it unchecked.
    bound_ = true;
    Player& p = *player;
    using I = PlayerUIItems;
    switch (dataType) {
        case I::nickname:
            Subscribe(p.onNickNameChanged, &PlayerUI::Refresh);
            // A player without a nickname is shown by the side's name in the current language.
            Subscribe(LanguageManager::Get().onLanguageChange, &PlayerUI::RefreshLocalized);
            break;
        case I::coins:
            Subscribe(p.onCoinChanged, &PlayerUI::Refresh);
            break;
        case I::XP:
        case I::XPProgress:
        case I::XPProgressWithoutAnimation:
            Subscribe(p.onXPChanged, &PlayerUI::Refresh);
            break;
        case I::CastleHealthPercent:
        case I::CastleHealthProgress:
        case I::CastleHealthProgressWithColor:
        case I::CastleCurrentHealth:
            Subscribe(p.onCastleHealthChanged, &PlayerUI::Refresh);
            break;
        case I::PlayerAttackProgress:
            Subscribe(p.onCurrentAttackChanged, &PlayerUI::Refresh);
            break;
        case I::Flag:
            Subscribe(p.onFlagChanged, &PlayerUI::Refresh);
            break;
        case I::Level:
        case I::RequiredXP:
            Subscribe(p.onLevelChanged, &PlayerUI::Refresh);
            break;
        case I::GainedXP:
            Subscribe(gameplay->onGainedXPChanged, &PlayerUI::Refresh);
            break;
        case I::GainedCoin:
            Subscribe(gameplay->onGainedCoinChanged, &PlayerUI::Refresh);
            break;
        // The items "with progress" do not redraw on the plain change events. They wait for the
        // events that ShowXPBar raises, so their counts start together with the stages of the bar.
        case I::LevelWithXPProgress:
            Subscribe(p.onLevelChangedWithProgress, &PlayerUI::CountLevel);
            break;
        case I::RequiredXPWithXPProgress:
            Subscribe(p.onRequiredXPChangeWithProgress, &PlayerUI::CountRequiredXP);
            break;
        case I::XPWithProgress:
            Subscribe(p.onXPChangedWithProgress, &PlayerUI::CountXPToCurrent);
            Subscribe(p.onXPToFull, &PlayerUI::CountXPToOldRequirement);
            Subscribe(p.onXPToZero, &PlayerUI::CountXPToZero);
            break;
        case I::LifeBar:
            if (EnergyManager::instance != nullptr) {
                Subscribe(EnergyManager::instance->onEnergyChanged, &PlayerUI::Refresh);
            }
            break;
        case I::PlayerCharacter:
            Subscribe(p.onCurrentArmyChange, &PlayerUI::Refresh);
            break;
        // The remaining time changes without an event, so it is read again at a fixed period.
        case I::RemainedTimeToNextLife:
            invokeRepeating(kLifeTimerInvoke, kLifeTimerPeriod, kLifeTimerPeriod, [this] { Refresh(); });
            break;
        case I::CastleTitle:
        case I::NextCastleTitle:
            Subscribe(p.onCastleLevelChanged, &PlayerUI::Refresh);
            // The titles are texts of the current language: they follow a change of language too.
            Subscribe(LanguageManager::Get().onLanguageChange, &PlayerUI::RefreshLocalized);
            break;
        case I::CastleTotalHealth:
        case I::CurrentCastleImage:
        case I::NextCastleImage:
        case I::NextCastleTotalHealth:
        case I::CurrentCastleLevel:
        case I::NextCastleLevel:
        case I::CurrentCastleSymbol:
            Subscribe(p.onCastleLevelChanged, &PlayerUI::Refresh);
            break;
        case I::LastCastleTotalHealthProgressBasedOnCurrentCastle:
        case I::LastCastleTotalHealthProgressBasedOnNextCastle:
            Subscribe(p.onCastleLevelChanged, &PlayerUI::Refresh);
            CacheLastCastleHealth();
            break;
        // No listener is needed: the health of the last castle does not depend on the player's own
        // castle.
        case I::LastCastleTotalHealth:
            CacheLastCastleHealth();
            break;
        case I::NewArmyAvailable:
            Subscribe(p.onArmyPurchased, &PlayerUI::Refresh);
            break;
        // StarterPlayer ends here without a listener; BindAndRefresh draws it after an enable or a
        // rebuild of the players.
        default:
            break;
    }
}

void PlayerUI::CacheLastCastleHealth() {
    // Zero means not read yet. It stays zero while there is no ORMLayer, which is why the bars
    // that divide by it first check that it is above zero.
    if (lastCastleTotalHealth == 0 && ORMLayer::instance != nullptr) {
        lastCastleTotalHealth = ORMLayer::instance->GetLastCastle().health;
    }
}

// ---- display -------------------------------------------------------------------------------------------

void PlayerUI::Refresh() {
    // Stops a running count or fill, which would otherwise go on writing over the value drawn
    // below. The label or bar keeps what it shows at that moment, and the next tween starts from
    // there.
    cancelTween(lastTweenIndex);
    if (player == nullptr) {
        return;
    }
    const UserProfile& u = player->userProfile;
    GameplayManager* gameplay = GameplayManager::instance;
    using I = PlayerUIItems;
    switch (dataType) {
        case I::nickname:
            if (eng::Label* l = label()) {
                const TextType unnamed =
                    playersSide == PlayersSide::PlayerOne ? TextType::Player_You : TextType::Player_Opponent;
                ShapedLabel::Show(*l, u.nickname.empty()
                                          ? LanguageManager::Get().GetLanguageText(unnamed).text
                                          : u.nickname);
            }
            break;
        case I::coins:
            CountTo(static_cast<float>(u.coin), kCountDuration, eng::Ease::OutSine);
            break;
        case I::XP:
            CountTo(static_cast<float>(u.XP), kCountDuration, eng::Ease::OutSine);
            break;
        case I::CastleHealthPercent:
        case I::CastleHealthProgress:
        case I::CastleHealthProgressWithColor:
        case I::CastleCurrentHealth:
            ShowCastleHealth();
            break;
        case I::PlayerAttackProgress:
            if (gameplay != nullptr) {
                FillTo(gameplay->getAttackProgress(), kAttackDuration, eng::Ease::OutCirc);
            }
            break;
        case I::Flag:
            SetPicture(u.flag.flagPattern);
            if (eng::Sprite* s = sprite()) {
                // White is the starting colour; a text that does not parse is logged, and the
                // sprite is coloured all the same.
                eng::Color c = eng::Color::white();
                if (!eng::Color::tryParse(u.flag.flagColor, c)) {
                    eng::Log::warning("PlayerUI: flag colour \"", u.flag.flagColor, "\" is no colour");
                }
                s->color = c;
            }
            break;
        case I::Level:
            // The opponent's level is written at once, while the own level counts up or down from
            // the number shown.
            if (playersSide == PlayersSide::PlayerTwo) {
                SetText(std::to_string(u.level + 1));
            } else {
                CountTo(static_cast<float>(u.level + 1), kCountDuration, eng::Ease::OutSine);
            }
            break;
        case I::RequiredXP:
            CountTo(static_cast<float>(u.arena.requiredXP), kCountDuration, eng::Ease::OutSine);
            break;
        case I::XPProgress:
            ShowXPBar();
            break;
        case I::GainedXP:
            if (gameplay != nullptr) {
                SetText(SignedAmount(gameplay->GetGainedXP()));
            }
            break;
        case I::GainedCoin:
            if (gameplay != nullptr) {
                SetText(SignedAmount(gameplay->GetGainedCoin()));
            }
            break;
        // This item and the next two first show the values from before the match. The events of
        // the XP bar later count them on to the current ones, starting from the text written here.
        case I::LevelWithXPProgress:
            SetText(GeneralNumber(u.oldLevel + 1));
            break;
        case I::RequiredXPWithXPProgress:
            SetText(GeneralNumber(u.oldRequiredXP));
            break;
        case I::XPWithProgress:
            SetText(GeneralNumber(u.oldXP));
            break;
        case I::LifeBar:
            ShowLifeBar();
            break;
        case I::PlayerCharacter:
            // All characters are hidden before one is shown, so at most one of them stays visible.
            // The children must stand in the order of the ArmyType values, because the army is
            // used directly as the child index.
            for (int i = 0; i < kArmyCharacters && static_cast<size_t>(i) < node().childCount(); ++i) {
                node().child(static_cast<size_t>(i)).setActive(false);
            }
            if (static_cast<size_t>(u.armyType) < node().childCount()) {
                node().child(static_cast<size_t>(u.armyType)).setActive(true);
            }
            break;
        case I::StarterPlayer:
            if (gameplay != nullptr && node().childCount() > 0) {
                // The child is switched and not this node, so the component itself stays active.
                node().child(0).setActive(gameplay->GetCurrentPlayerSide() == playersSide);
            }
            break;
        case I::CastleTotalHealth:
            SetText(std::to_string(u.castle.health));
            break;
        case I::RemainedTimeToNextLife:
            if (EnergyManager::instance != nullptr) {
                SetText(MinutesAndSeconds(EnergyManager::instance->GetRemainedTimeToNextLife()));
            }
            break;
        case I::CurrentCastleImage:
            SetPicture(u.castle.image);
            break;
        case I::NextCastleImage:
        case I::NextCastleTotalHealth:
        case I::NextCastleLevel:
        case I::NextCastleTitle:
        case I::LastCastleTotalHealthProgressBasedOnNextCastle:
            ShowNextCastle();
            break;
        case I::CastleTitle:
            SetText(LocalizedTitle(u.castle.title));
            break;
        case I::CurrentCastleLevel:
            SetText(std::to_string(u.castle.level + 1));
            break;
        case I::LastCastleTotalHealth:
            SetText(std::to_string(lastCastleTotalHealth));
            break;
        case I::LastCastleTotalHealthProgressBasedOnCurrentCastle:
            if (lastCastleTotalHealth > 0) {
                FillTo(static_cast<float>(u.castle.health) / static_cast<float>(lastCastleTotalHealth),
                       kHealthDuration, eng::Ease::InBounce);
            }
            break;
        case I::CurrentCastleSymbol:
            SetPicture(u.castle.symbol);
            break;
        case I::XPProgressWithoutAnimation:
            // The bar is set in one step without a tween; a requirement of zero leaves it as it is
            // and avoids a division by zero.
            if (eng::FillSprite* f = fill(); f != nullptr && u.arena.requiredXP > 0) {
                f->fillAmount = static_cast<float>(u.XP) / static_cast<float>(u.arena.requiredXP);
            }
            break;
        case I::NewArmyAvailable:
            if (ORMLayer::instance != nullptr) {
                // This hides the component's own node. The subscription outlasts onDisable, so a
                // later purchase event still reaches the hidden widget and can show it again.
                node().setActive(ORMLayer::instance->AnyUnlockedButNotPurchasedArmy());
            }
            break;
        default:
            break;
    }
}

void PlayerUI::RefreshLocalized() {
    Refresh();
}

// Called from Refresh, which has already made sure that `player` is set. The share is the current
// health over the castle's full health: 45 of 60 fills the bar to 0.75.
void PlayerUI::ShowCastleHealth() {
    const UserProfile& u = player->userProfile;
    if (u.castleObject == nullptr || u.castle.health <= 0) {
        return;  // no castle on a battlefield (outside a match)
    }
    const float current = u.castleObject->currentHealth;
    const float share = current / static_cast<float>(u.castle.health);
    switch (dataType) {
        case PlayerUIItems::CastleHealthPercent:
            SetText(HealthPercent(current, static_cast<float>(u.castle.health)));
            if (eng::Label* l = label()) {
                // The colour depends on the winner alone, not on the health: any side that is not
                // the winner gets the loser's colour.
                l->color =
                    eng::Color::parse(IsWinner(playersSide) ? kWinnerPercentColour : kLoserPercentColour);
            }
            break;
        case PlayerUIItems::CastleHealthProgressWithColor:
            if (eng::FillSprite* f = fill()) {
                f->color = eng::Color::parse(IsWinner(playersSide) ? kWinnerBarColour : kLoserBarColour);
            }
            FillTo(share, kHealthDuration, eng::Ease::InBounce);
            break;
        case PlayerUIItems::CastleHealthProgress:
            FillTo(share, kHealthDuration, eng::Ease::InBounce);
            break;
        default:  // CastleCurrentHealth
            CountTo(current, kHealthDuration, eng::Ease::OutSine);
            break;
    }
}

void PlayerUI::ShowNextCastle() {
    const UserProfile& u = player->userProfile;
    // The castle after the shown one, none after the last (found by the shown castle's place, so that a
    // profile naming no castle row shows the next of the castle put in its stead).
    std::optional<Castle> next;
    if (ORMLayer::instance != nullptr) {
        // An empty result means that no castle follows. The picture and title are then cleared and
        // the health is shown as 0.
        next = ORMLayer::instance->GetCastleByIndex(u.castle.idx + 1);
    }
    switch (dataType) {
        case PlayerUIItems::NextCastleImage:
            SetPicture(next ? next->image : "");
            break;
        case PlayerUIItems::NextCastleTotalHealth:
            SetText(std::to_string(next ? next->health : 0));
            break;
        case PlayerUIItems::NextCastleLevel:
            // After the last castle the label keeps its text, since there is no level to show.
            if (next) {
                SetText(std::to_string(next->level + 1));
            }
            break;
        case PlayerUIItems::NextCastleTitle:
            SetText(next ? LocalizedTitle(next->title) : "");
            break;
        default:  // LastCastleTotalHealthProgressBasedOnNextCastle
            if (lastCastleTotalHealth > 0) {
                // Shows the next castle's health as a share of the last castle's: 300 of 1200
                // fills a quarter of the bar, and no next castle runs it down to 0.
                FillTo(
                    static_cast<float>(next ? next->health : 0) / static_cast<float>(lastCastleTotalHealth),
                    kHealthDuration, eng::Ease::InBounce);
            }
            break;
    }
}

void PlayerUI::ShowLifeBar() {
    EnergyManager* energy = EnergyManager::instance;
    if (energy == nullptr) {
        return;
    }
    const int e = energy->currentOfflineEnergy;
    for (int i = 0; i < kLifeSlots && static_cast<size_t>(i) < node().childCount(); ++i) {
        if (auto* s = node().child(static_cast<size_t>(i)).getComponent<eng::Sprite>()) {
            // With an energy of 3, slots 0 to 2 are full and slots 3 and 4 empty. Energy above the
            // number of slots just fills them all.
            s->picture = i < e ? kEnergyFull : kEnergyEmpty;
        }
    }
    // Full: nothing to buy, so the bar no longer opens the store.
    if (e >= energy->maxOfflineEnergy) {
        if (auto* area = node().getComponent<eng::TapArea>()) {
            area->setEnabled(false);
        }
    }
}

// The bar runs from the old fraction to the new one; across a level it first runs to the end (full or
// empty), then starts again from the other end, and its five events start the labels' counts.
void PlayerUI::ShowXPBar() {
    eng::FillSprite* f = fill();
    if (f == nullptr) {
        return;
    }
    Player& p = *player;
    const UserProfile& u = p.userProfile;
    // Puts the bar back to the fraction from before the change, whatever it showed, so that the
    // run starts there.
    f->fillAmount = u.oldRequiredXP > 0 ? u.oldXP / u.oldRequiredXP : 0;
    const float a = u.oldXP + u.xpChangeAmount;
    const float required = static_cast<float>(u.arena.requiredXP);
    bool secondStage = false;
    float goal = 0, reset = 0, firstTarget = 0;
    // The old XP plus the change tells whether a level was crossed: 80 + 30 = 110 against an old
    // requirement of 100 takes the two-stage run. Exactly 100, or exactly 0, is not a crossing and
    // runs in one stage.
    if (a > u.oldRequiredXP) {
        secondStage = true;
        // The goal of the second stage uses the current XP and requirement, which belong to the
        // new level: 10 of 200 gives 0.05.
        goal = required > 0 ? static_cast<float>(u.XP) / required : 0;
        reset = 0;
        // Raised before the first tween starts, so that the XP label counts to the old requirement
        // over the same duration as the bar runs to its end.
        p.onXPToFull.raise();
        firstTarget = 1;
    } else if (a < 0) {
        secondStage = true;
        // After a lost level the second stage comes down from the full end: 150 of 200 runs the
        // bar from 1 to 0.75.
        goal = required > 0 ? static_cast<float>(u.XP) / required : 0;
        reset = 1;
        p.onXPToZero.raise();
        firstTarget = 0;
    } else {
        // No level was crossed, so there is nothing to wait for, and the three labels start
        // counting at once. The old requirement still serves as the divisor.
        p.onRequiredXPChangeWithProgress.raise();
        p.onLevelChangedWithProgress.raise();
        p.onXPChangedWithProgress.raise();
        firstTarget = u.oldRequiredXP > 0 ? static_cast<float>(u.XP) / u.oldRequiredXP : 0;
    }
    eng::TweenOptions options{.ease = eng::Ease::InQuad};
    if (secondStage) {
        // The callback keeps the bar as a bare pointer and the player by reference, so both must
        // last until the run ends or is cancelled.
        options.onComplete = [this, f, &p, reset, goal] {
            f->fillAmount = reset;
            // The new requirement, level and XP are announced only now, when the bar has reached
            // its end, so that the labels do not show the new level too early.
            p.onRequiredXPChangeWithProgress.raise();
            p.onLevelChangedWithProgress.raise();
            p.onXPChangedWithProgress.raise();
            // Storing the id of the second tween lets a later Refresh or Rebind cancel this stage
            // as well.
            lastTweenIndex = tweenFloat(reset, goal, kXPBarDuration, [f](float v) { f->fillAmount = v; },
                                        {.ease = eng::Ease::OutQuad});
        };
    }
    const float from = f->fillAmount;
    lastTweenIndex = tweenFloat(
        from, firstTarget, kXPBarDuration, [f](float v) { f->fillAmount = v; }, std::move(options));
}

// After the bar ran to one end and started again from the other, the count starts again with it: from 0
// after a level gained, from the lower level's requirement after a level lost.
void PlayerUI::CountXPToCurrent() {
    cancelTween(lastTweenIndex);
    const UserProfile& u = player->userProfile;
    // The text is replaced before CountTo because CountTo starts from the number shown. After a
    // level gained, the label runs from 80 to 100, jumps to 0 and counts on to 10.
    if (xpCountRestart_ == XPCountRestart::FromZero) {
        SetText("0");
    } else if (xpCountRestart_ == XPCountRestart::FromRequirement) {
        SetText(std::to_string(u.arena.requiredXP));
    }
    // The restart serves one count only; the next change without a crossed level goes on from the
    // number shown.
    xpCountRestart_ = XPCountRestart::None;
    CountTo(static_cast<float>(u.XP), kXPBarDuration, eng::Ease::OutSine);
}

void PlayerUI::CountXPToOldRequirement() {
    cancelTween(lastTweenIndex);
    // Remembered in the label's own component until the bar finishes its first stage and raises
    // onXPChangedWithProgress.
    xpCountRestart_ = XPCountRestart::FromZero;
    CountTo(player->userProfile.oldRequiredXP, kXPBarDuration, eng::Ease::InSine);
}

void PlayerUI::CountXPToZero() {
    cancelTween(lastTweenIndex);
    // A lost level counts down to 0 first; the next count then starts from the requirement of the
    // lower level.
    xpCountRestart_ = XPCountRestart::FromRequirement;
    CountTo(0, kXPBarDuration, eng::Ease::InSine);
}

void PlayerUI::CountRequiredXP() {
    cancelTween(lastTweenIndex);
    CountTo(static_cast<float>(player->userProfile.arena.requiredXP), kProgressLabelFast, eng::Ease::OutExpo);
}

void PlayerUI::CountLevel() {
    cancelTween(lastTweenIndex);
    CountTo(static_cast<float>(player->userProfile.level + 1), kProgressLabelFast, eng::Ease::OutExpo);
}

// ---- widgets -------------------------------------------------------------------------------------------

eng::Label* PlayerUI::label() const {
    return node().getComponent<eng::Label>();
}

eng::Sprite* PlayerUI::sprite() const {
    return node().getComponent<eng::Sprite>();
}

eng::FillSprite* PlayerUI::fill() const {
    return node().getComponent<eng::FillSprite>();
}

void PlayerUI::SetText(const std::string& text) {
    if (eng::Label* l = label()) {
        l->text = text;
    }
}

void PlayerUI::SetPicture(const std::string& picture) {
    if (eng::Sprite* s = sprite()) {
        s->picture = picture;
    }
}

// A counting label always shows a plain number; anything else counts from 0.
float PlayerUI::ShownNumber() const {
    const eng::Label* l = label();
    if (l == nullptr || l->text.empty()) {
        return 0;
    }
    char* end = nullptr;
    // Reads as much of the text as forms a number: "+30" gives 30. When nothing can be read,
    // strtof leaves `end` at the start of the text, and the count begins at 0.
    const float value = std::strtof(l->text.c_str(), &end);
    return end == l->text.c_str() ? 0 : value;
}

// Does not cancel an earlier tween itself: a caller must do so first, as Refresh and the counting
// methods do, or two tweens would write to one label. The tween holds the label as a bare pointer.
void PlayerUI::CountTo(float target, float duration, eng::Ease ease) {
    eng::Label* l = label();
    if (l == nullptr) {
        return;
    }
    lastTweenIndex = tweenFloat(ShownNumber(), target, duration, [l](float v) { l->text = WholeNumber(v); },
                                {.ease = ease});
}

// Starts from the fill shown at this moment, so a change in the middle of a run continues without
// a jump. As with CountTo, the caller cancels the earlier tween.
void PlayerUI::FillTo(float target, float duration, eng::Ease ease) {
    eng::FillSprite* f = fill();
    if (f == nullptr) {
        return;
    }
    lastTweenIndex =
        tweenFloat(f->fillAmount, target, duration, [f](float v) { f->fillAmount = v; }, {.ease = ease});
}

// ---- formats -------------------------------------------------------------------------------------------

std::string PlayerUI::MinutesAndSeconds(long long ticks) {
    // Whole division cuts off the started second: 125.9 seconds count as 125 and are shown as
    // "02:05".
    const long long totalSeconds = ticks / eng::Ticks::perSecond;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

std::string PlayerUI::SignedAmount(int amount) {
    // Only gains get a sign of their own: 5 gives "+5", 0 gives "0", and -5 brings its minus from
    // to_string.
    return amount >= 1 ? "+" + std::to_string(amount) : std::to_string(amount);
}

std::string PlayerUI::HealthPercent(float current, float total) {
    // The cast cuts the fraction off and does not round: 199 of 200 is 99.5 and reads "%99", so a
    // damaged castle is not shown as full. A total of zero or less gives "%0" without dividing.
    const int percent = total > 0 ? static_cast<int>(current / total * 100) : 0;
    return "%" + std::to_string(percent);
}
