// Beside the life bar: the time to the next life while energy is not full, a "full" mark once it is.
#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class EnergyManager;

class NextLifeTimer : public eng::Component {
public:
    // Scene settings: the timer (a RemainedTimeToNextLife binding) and the mark shown instead.
    eng::Node* timer = nullptr;
    eng::Node* fullMark = nullptr;

    void start() override;
    void onDestroy() override;
    void Show();

private:
    EnergyManager* energy_ = nullptr;  // whose onEnergyChanged we listen to
    eng::ListenerId listener_ = 0;
};
