// An entrance animation of one part of a dialog (a child under "Panel/").
#pragma once

#include <string>

#include "platform/core/Easing.h"
#include "platform/core/Vec.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

enum class TweenType { Position = 0, Rotation = 1, Scale = 2, alpha = 3 };

struct DialogElementTween {
    std::string elementName;
    eng::Vec3 start, end;  // alpha uses x
    TweenType tweenType = TweenType::Position;
    float duration = 0;
    float delay = 0;
    eng::Ease easeType = eng::Ease::Linear;

    // Found when the dialog is built.
    eng::Node* element = nullptr;
    eng::Label* label = nullptr;
};
