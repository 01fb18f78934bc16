// What a box looks like: its floor tile; once it is closed, its closer's colour over the tile and its
// closer's own mark on top; and the hint glow.
#pragma once

#include <array>
#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace eng {
class Sprite;
}
class Box;

class BoxView : public eng::Component {
public:
    Box* box = nullptr;
    eng::Sprite* mainBody = nullptr;    // the floor: the arena's tile
    eng::Sprite* closedFill = nullptr;  // the closer's colour at the box's tint alpha; hidden while open
    eng::Sprite* closedMark = nullptr;  // the closer's mark; hidden while open
    std::array<std::string, 2> closedMarkPictures;  // by side: what tells the closers apart without colour
    eng::Sprite* highlighter = nullptr;             // hint glow, hidden normally
    int highLighterTweenId = -1;

    // Hint: a soft white glow that pulses until StopHighLight().
    void HighLight();
    void StopHighLight();
    bool closedShown() const { return closedShown_; }

    void update() override;

private:
    bool closedShown_ = false;
};
