// Marks the root of a screen-space user interface: nodes below it are laid out in logical pixels
// (1280 x 720, origin top-left, y down) and drawn over the battlefield in tree order.
#pragma once

#include "platform/scene/Component.h"

namespace eng {

class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;  // canvases with higher orders draw over lower ones
    bool behindWorld = false;  // a backdrop: drawn before the battlefield (its cameras should not clear)
};

}  // namespace eng
