// A count-down label for the screens: shows 10 when it appears and counts down to 0, once a second.
#pragma once

#include "platform/render/Label.h"
#include "platform/scene/Component.h"

class TimeCounter : public eng::Cloneable<TimeCounter> {
public:
    eng::Label* label = nullptr;  // the label it writes to; the node's own label when not set
    int counter = 10;

    static constexpr int kStart = 10;

    void onEnable() override;
    void onDisable() override;

private:
    void Tick();
    void Show();
};
