// A sprite drawn only in part: a bar that fills horizontally or vertically, or a clock-face fill.
#pragma once

#include "platform/render/Sprite.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class FillSprite : public Cloneable<FillSprite, Sprite> {
public:
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;      // 0..1
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top; radial: anticlockwise
};

}  // namespace eng
