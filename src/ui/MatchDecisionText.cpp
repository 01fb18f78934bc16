// How a close match was decided, on the result dialog.
#include "ui/MatchDecisionText.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/TextWithNumbers.h"

// Gives both shares as percentages, adding a decimal only when whole numbers would make different
// shares look equal. 0.60 and 0.45 need none; 0.5345 and 0.5312 would both read 53, so they become
// "53.4" and "53.1". Exactly equal shares stay whole.
std::pair<std::string, std::string> MatchDecisionText::Percents(float mine, float theirs) {
    const auto whole = [](float share) { return static_cast<int>(share * 100); };
    if (whole(mine) != whole(theirs) || mine == theirs) {
        return {std::to_string(whole(mine)), std::to_string(whole(theirs))};
    }
    const auto tenths = [](float share) {
        char text[16];
        // Cut down like the whole percentages, because "%.1f" alone would round: 0.5396 gives
        // 53.9, not 54.0.
        std::snprintf(text, sizeof text, "%.1f", std::floor(share * 1000) / 10);
        return std::string(text);
    };
    return {tenths(mine), tenths(theirs)};
}

void MatchDecisionText::start() {
    subscriptions_.Add(LanguageManager::Get().onLanguageChange, [this] { Write(); });
    Write();
}

void MatchDecisionText::onEnable() {
    // The dialog's node may be enabled again after another match, so the text is worked out anew
    // each time.
    Write();
}

void MatchDecisionText::onDestroy() {
    subscriptions_.Clear();
}

void MatchDecisionText::Write() {
    eng::Label* label = node().getComponent<eng::Label>();
    const GameplayManager* gameplay = GameplayManager::instance;
    if (label == nullptr) {
        return;
    }
    // Cleared before the checks, so that a match decided another way, or a text that cannot be
    // composed, leaves an empty label instead of the previous result.
    label->text.clear();
    if (gameplay == nullptr || gameplay->results.decision() != MatchDecision::HealthShare) {
        return;
    }
    const auto [mine, theirs] = Percents(gameplay->results.healthShareAtEnd(PlayersSide::PlayerOne),
                                         gameplay->results.healthShareAtEnd(PlayersSide::PlayerTwo));
    try {
        label->text = TextWithNumbers::Compose(TextType::Result_DecidedByHealth, {mine, theirs});
    } catch (const std::out_of_range& e) {
        eng::Log::error("MatchDecisionText: ", e.what());
    }
}
