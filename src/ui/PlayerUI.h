// Shows one value of one side's player on the widget of its node (a label, a sprite, a fill sprite or
// children), refreshed when the player or the game announces a change. It only reads player data.
#pragma once

#include <string>
#include <vector>

#include "match/MatchTypes.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/Tween.h"
#include "platform/scene/Component.h"
#include "ui/PlayerSubscriptions.h"
#include "ui/PlayerUIItems.h"

namespace eng {
class FillSprite;
class Label;
class Sprite;
}  // namespace eng
class Player;

class PlayerUI : public eng::Cloneable<PlayerUI> {
public:
    // Scene settings.
    PlayersSide playersSide = PlayersSide::PlayerOne;
    PlayerUIItems dataType = PlayerUIItems::nickname;

    // The bound player: none until the first binding, 0.1 s after the element is first enabled.
    Player* player = nullptr;
    eng::TweenId lastTweenIndex = -1;  // the binding's running tween, cancelled by every refresh
    int lastCastleTotalHealth = 0;     // the last castle's total health; 0 = not read yet

    static constexpr double kBindDelay = 0.1;       // seconds after each enable
    static constexpr double kLifeTimerPeriod = 1;   // seconds between refreshes of the life timer
    static constexpr float kCountDuration = 1.5f;   // coins, XP, level, required XP
    static constexpr float kHealthDuration = 0.5f;  // castle health counts and bars
    static constexpr float kAttackDuration = 0.9f;  // the attack balance
    static constexpr float kXPBarDuration = 1;      // each stage of the XP bar
    static constexpr float kProgressLabelFast = 0.2f;

    PlayerUI() = default;
    PlayerUI(const PlayerUI& other);  // the settings only: a copy binds on its own

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Binds when not bound yet, then refreshes (what the enable does after its delay).
    void BindAndRefresh();
    void Refresh();

    // "04:07": the minutes and seconds of a time span in ticks, hours dropped.
    static std::string MinutesAndSeconds(long long ticks);
    // "+12", "0", "-3".
    static std::string SignedAmount(int amount);
    // The castle's remaining health in whole percent after "%": 149 of 400 gives "%37".
    static std::string HealthPercent(float current, float total);

private:
    void Bind();
    // The match controller built new players (the tutorial's opponent, the match after it): the old
    // ones are gone, so the binding starts again on the new one.
    void Rebind();
    void WatchPlayersRebuilt();
    void Subscribe(eng::Event<>& event, void (PlayerUI::*handler)());

    // Counting labels and bars, from what the widget shows now.
    void CountTo(float target, float duration, eng::Ease ease);
    void FillTo(float target, float duration, eng::Ease ease);
    void SetText(const std::string& text);
    void SetPicture(const std::string& picture);
    float ShownNumber() const;

    void ShowXPBar();
    void ShowLifeBar();
    void ShowCastleHealth();
    void ShowNextCastle();
    void CacheLastCastleHealth();

    // Starts of the XP bar's labels.
    void CountXPToCurrent();
    void CountXPToOldRequirement();
    void CountXPToZero();
    void CountRequiredXP();
    void CountLevel();
    void RefreshLocalized();

    eng::Label* label() const;
    eng::Sprite* sprite() const;
    eng::FillSprite* fill() const;

    PlayerSubscriptions subscriptions_;
    // Where the XP count starts again once the bar has run to its end: the bar's own restart.
    enum class XPCountRestart { None, FromZero, FromRequirement };
    XPCountRestart xpCountRestart_ = XPCountRestart::None;
    bool bound_ = false;
    bool watchingRebuild_ = false;
};
