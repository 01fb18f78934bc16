// The disc on the ground under a soldier, in its side's colour, so that two armies of the same kind
// tell apart at a glance at battle scale.
#pragma once

#include <array>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

class TeamMark : public eng::Cloneable<TeamMark> {
public:
    std::array<eng::Color, 2> sideColors{eng::Color::white(), eng::Color::white()};  // by PlayersSide

    // The soldier's side is known once it is initialized, before its first update.
    void start() override;
};
