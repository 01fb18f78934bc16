// A panel of the user interface: a group drawn at its own depth among its canvas's panels, optionally
// clipping what is below it to its rectangle (a scroll view's window).
#pragma once

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Panel : public Cloneable<Panel> {
public:
    int depth = 0;  // panels with a higher depth draw over lower ones of the same canvas
    bool clip = false;
    Vec2 clipSize{0, 0};  // logical pixels, centred on the node
    Vec2 clipPivot{0.5f, 0.5f};
};

}  // namespace eng
