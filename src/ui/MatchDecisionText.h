// The line of the result dialog that says how a close match was decided: when the last soldier fell with
// both castles standing, the larger share of castle health left won, and the line shows both shares
// ("Decided by castle health left: you 70%, opponent 64%"). It is empty after any other ending.
#pragma once

#include <string>
#include <utility>

#include "platform/scene/Component.h"
#include "ui/PlayerSubscriptions.h"

class MatchDecisionText : public eng::Cloneable<MatchDecisionText> {
public:
    MatchDecisionText() = default;
    MatchDecisionText(const MatchDecisionText& other) : eng::Cloneable<MatchDecisionText>(other) {}

    void start() override;
    void onEnable() override;  // each opening of the result dialog tells its own match
    void onDestroy() override;
    void Write();

    // The two shares (0..1) in whole percent, cut as the castle health labels cut them; when they would
    // read the same but differ, with one decimal, so that the winner's figure is the larger one.
    static std::pair<std::string, std::string> Percents(float mine, float theirs);

private:
    PlayerSubscriptions subscriptions_;
};
