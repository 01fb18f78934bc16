// The level-up notice of the result dialog and the main menu.
#include "ui/LevelUpNotice.h"

#include <stdexcept>
#include <string>

#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/TextWithNumbers.h"

namespace {

// The names under which the delayed calls are scheduled; cancelInvoke must be given the same name
// to stop one.
constexpr const char* kBindInvoke = "BindLevelUpNotice";
constexpr const char* kHideInvoke = "HideLevelUpNotice";
constexpr float kPopStartScale = 0.5f;

// A missing node or label is skipped, so a scene may leave one out. When the text cannot be
// composed, the fault is logged and the label keeps what it showed.
void SetLabel(eng::Node* node, TextType key, int shownNumber) {
    eng::Label* label = node != nullptr ? node->getComponent<eng::Label>() : nullptr;
    if (label == nullptr) {
        return;
    }
    try {
        label->text = TextWithNumbers::Compose(key, {std::to_string(shownNumber)});
    } catch (const std::out_of_range& e) {
        eng::Log::error("LevelUpNotice: ", e.what());
    }
}

}  // namespace

// Subscriptions, shown level and tween keep their defaults: they belong to the original's run, and
// the copy makes its own in Bind and Show.
LevelUpNotice::LevelUpNotice(const LevelUpNotice& other)
    : eng::Cloneable<LevelUpNotice>(other),
      moment(other.moment),
      levelText(other.levelText),
      showSeconds(other.showSeconds) {}

eng::Node* LevelUpNotice::content() const {
    return node().childCount() > 0 ? &node().child(0) : nullptr;
}

void LevelUpNotice::start() {
    if (moment != Moment::OnMenuOpen) {
        return;
    }
    std::optional<int> level;
    // Stays empty without a match controller, and the notice then hides just as it does when there
    // is no level-up to tell.
    if (GameplayManager::instance != nullptr) {
        level = GameplayManager::instance->results.TakeLevelUpToAnnounce();
    }
    if (level) {
        Show(*level);
        invoke(kHideInvoke, showSeconds, [this] { Hide(); });
    } else {
        Hide();
    }
}

void LevelUpNotice::onEnable() {
    if (moment == Moment::WithXPBar) {
        Hide();  // each opening of the result dialog tells only its own match's news
    }
    // Cancelling first leaves at most one Bind pending, however often the node is enabled.
    cancelInvoke(kBindInvoke);
    invoke(kBindInvoke, kBindDelay, [this] { Bind(); });
}

void LevelUpNotice::onDisable() {
    cancelInvoke(kBindInvoke);
}

void LevelUpNotice::onDestroy() {
    subscriptions_.Clear();
}

void LevelUpNotice::Bind() {
    GameplayManager* gameplay = GameplayManager::instance;
    // Bind runs after every enable, while subscriptions last until onDestroy; without this test
    // each reopening would add a second set of listeners. With no match controller nothing is
    // added, so the next enable tries again.
    if (!subscriptions_.empty() || gameplay == nullptr) {
        return;
    }
    // The texts follow a change of language while they show.
    subscriptions_.Add(LanguageManager::Get().onLanguageChange, [this] {
        if (shownLevel_ >= 0) {
            WriteTexts();
        }
    });
    if (moment != Moment::WithXPBar) {
        return;
    }
    if (Player* player = gameplay->GetPlayer(PlayersSide::PlayerOne)) {
        subscriptions_.Add(player->onLevelChangedWithProgress, [this] { LevelShownByXPBar(); });
    }
}

// The XP bar shows the level it ends on: the news comes with it when the match raised the level.
void LevelUpNotice::LevelShownByXPBar() {
    if (GameplayManager::instance == nullptr) {
        return;
    }
    // The event alone is not news: without a level reached in this match, the notice stays as it
    // is.
    if (std::optional<int> level = GameplayManager::instance->results.levelReached()) {
        Show(*level);
    }
}

void LevelUpNotice::Show(int level) {
    eng::Node* shown = content();
    if (shown == nullptr) {
        return;
    }
    // Set before WriteTexts, which reads it.
    shownLevel_ = level;
    WriteTexts();
    shown->setActive(true);
    // A pop still running would go on writing its own scale against the new one.
    cancelTween(popTween_);
    // Grows from half size; OutBack overshoots full size a little before settling on 1.
    popTween_ = tweenFloat(kPopStartScale, 1, kPopDuration,
                           [shown](float s) {
                               shown->setLocalScale({s, s, 1});
                           },
                           {.ease = eng::Ease::OutBack});
}

void LevelUpNotice::Hide() {
    // An early Hide also drops the menu's timer, so it cannot fire later and close a newer notice.
    cancelInvoke(kHideInvoke);
    cancelTween(popTween_);
    // -1 also tells the language listener that there is nothing to rewrite.
    shownLevel_ = -1;
    if (eng::Node* shown = content()) {
        shown->setActive(false);
    }
}

void LevelUpNotice::WriteTexts() {
    eng::Node* shown = content();
    if (shown == nullptr) {
        return;
    }
    // Levels are stored from 0 and shown from 1: a stored 2 reads as 3 on both labels.
    SetLabel(shown->find("Level"), levelText, shownLevel_ + 1);
    SetLabel(shown->find("Arena"), TextType::Result_NewArena, shownLevel_ + 1);
}
