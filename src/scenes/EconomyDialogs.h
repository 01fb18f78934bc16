// The dialogs of the economy screens between matches: the energy store, the coin store, the daily
// reward, the army purchase question, not enough coins, and a purchase the device could not store.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

class DialogManager;

class EconomyDialogs : public eng::Component {
public:
    struct Adverts {
        std::function<void()> showRewardAD;  // the coin store's advert item
    };

    // Builds the templates (kept outside the scene by this component) and their records on `manager`.
    static EconomyDialogs& Build(eng::Node& owner, DialogManager& manager, Adverts adverts = {});

private:
    eng::Node& Keep(std::unique_ptr<eng::Node> templ);
    std::vector<std::unique_ptr<eng::Node>> templates_;
};
