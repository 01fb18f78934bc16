// The news of a level reached: "Level up! Level 3" and "New arena: Arena 3" (every level is an arena of its
// own) on the labels "Level" and "Arena" of its node's child "Content", which pops in when there is news.
// On the result dialog it waits for the XP bar to announce the new level; on the main menu it tells,
// once, the level-up that the last match left unannounced, for a few seconds or until tapped.
#pragma once

#include "platform/core/Tween.h"
#include "platform/scene/Component.h"
#include "ui/PlayerSubscriptions.h"
#include "ui/TextType.h"

namespace eng {
class Node;
}

class LevelUpNotice : public eng::Cloneable<LevelUpNotice> {
public:
    enum class Moment {
        WithXPBar,   // the result dialog: when the XP bar shows the new level
        OnMenuOpen,  // the main menu: as it opens, for showSeconds
    };
    // Scene settings.
    Moment moment = Moment::WithXPBar;
    TextType levelText = TextType::Result_LevelUp;  // "{0}" is the level as players count it
    float showSeconds = 4;                          // on the menu

    static constexpr double kBindDelay = 0.1;  // seconds after each enable, as the player bindings wait
    static constexpr float kPopDuration = 0.4f;

    LevelUpNotice() = default;
    LevelUpNotice(const LevelUpNotice& other);  // the settings only

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Shows the news of `level` (as stored, from 0) / takes it away.
    void Show(int level);
    void Hide();
    // The level the notice tells of (as stored), or -1 while it is hidden.
    int shownLevel() const { return shownLevel_; }

private:
    void Bind();
    void LevelShownByXPBar();
    void WriteTexts();
    eng::Node* content() const;

    PlayerSubscriptions subscriptions_;
    int shownLevel_ = -1;
    eng::TweenId popTween_ = -1;
};
