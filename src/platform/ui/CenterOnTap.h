// Put on a scroll view's card: a tap on it (not a drag) centres the scroll view above it on the card.
#pragma once

#include "platform/scene/Component.h"

namespace eng {

class CenterOnTap : public Cloneable<CenterOnTap> {
public:
    void start() override;
};

}  // namespace eng
