// What a box looks like: its floor tile, tinted by the closer once it is closed, and the hint glow.
#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace eng {
class Sprite;
}
class Box;

class BoxView : public eng::Component {
public:
    Box* box = nullptr;
    eng::Sprite* mainBody = nullptr;     // the floor: white, the closer's colour at half strength once closed
    eng::Sprite* highlighter = nullptr;  // hint glow, hidden normally
    int highLighterTweenId = -1;

    // Hint: a soft white glow that pulses until StopHighLight().
    void HighLight();
    void StopHighLight();
    bool closedShown() const { return closedShown_; }

    void update() override;

private:
    bool closedShown_ = false;
};
