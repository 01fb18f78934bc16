// The mark on the army tab that an army can be bought now: one that is unlocked, not bought yet and
// within the player's coins. It shows its node's first child then, and hides it otherwise, following the
// player's coins, level and purchases.
#pragma once

#include <vector>

#include "data/Army.h"
#include "platform/scene/Component.h"
#include "ui/PlayerSubscriptions.h"

class ArmyForSaleBadge : public eng::Cloneable<ArmyForSaleBadge> {
public:
    static constexpr double kBindDelay = 0.1;  // seconds after each enable, as the player bindings wait

    ArmyForSaleBadge() = default;
    ArmyForSaleBadge(const ArmyForSaleBadge& other) : eng::Cloneable<ArmyForSaleBadge>(other) {}

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void Refresh();

    // Whether one of `armies` is unlocked, not bought and costs at most `coins`.
    static bool AnyArmyForSale(const std::vector<Army>& armies, int coins);

private:
    void Bind();

    PlayerSubscriptions subscriptions_;
};
