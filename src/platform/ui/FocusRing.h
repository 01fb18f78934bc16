// The ring drawn around the focused tap area: a bright gold band with a soft glow and a thin dark edge
// towards the area, rounded at the corners. It stays still, so a frame without other changes is not
// drawn again.
#pragma once

#include <array>

#include "platform/core/Event.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Sprite;

class FocusRing : public Cloneable<FocusRing> {
public:
    static constexpr float kGap = 2;      // between the area and the ring
    static constexpr float kCorner = 24;  // the corner pictures' size and the ring's outer radius

    // Builds the ring's pieces below this node (under a canvas).
    void awake() override;
    void onDestroy() override;
    // Around the rectangle (logical pixels), or hidden.
    void surround(Vec2 topLeft, Vec2 size);
    void hide();
    bool shown() const { return shown_; }
    // The outer rectangle the ring covers now.
    Vec2 outerTopLeft() const { return at_; }
    Vec2 outerSize() const { return size_; }

    // Raised when the ring's node goes away (the engine's shutdown), so that nobody keeps it.
    Event<> onGone;

private:
    void place(int piece, Vec2 at, Vec2 size);

    std::array<Sprite*, 16> pieces_{};
    Vec2 at_, size_;
    bool shown_ = false;
};

}  // namespace eng
