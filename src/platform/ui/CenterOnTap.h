// Put on a scroll view's card: a tap on it (not a drag) centres the scroll view above it on the card.
#pragma once

#include "platform/scene/Component.h"

namespace eng {

class CenterOnTap : public Cloneable<CenterOnTap> {
public:
    bool centreOnTap = true;  // false: only center() moves the view (the card decides when)

    // Centres the scroll view whose content holds this card (the card is this node or an ancestor).
    void center();
    void start() override;
};

}  // namespace eng
