// One line object of a box, on its own node: whether it has been drawn and the colour it wears. The
// board presentation draws it from this state (mesh, shadow, particles, sound).
#pragma once

#include <optional>

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

class Box;

class Line : public eng::Cloneable<Line> {
public:
    LineSide side = LineSide::Top;
    Box* boxParent = nullptr;
    bool activated = false;       // the line has been drawn; a drawn line ignores touches
    bool meshShown = false;       // mesh and shadow renderers enabled
    int highLighterTweenId = -1;  // handle of the hint blink, -1 when none
    // Who drew the line, once it is drawn.
    std::optional<PlayersSide> drawnBy;
    eng::Color lastColor{0, 0, 0, 0};
    eng::Color meshColor{0, 0, 0, 0};        // the mesh material's main (and emission) colour
    eng::Color shadowTintColor{1, 1, 1, 1};  // the shadow material's tint

    // Hides the line and forgets that it was drawn.
    void Reset();
    // Finger over this line / lifted from it: forwarded to the box only while the line is not drawn.
    void TouchOver();
    void TouchUp();
    // Shows the line as drawn by `drawer` in `color`.
    void ActivationAction(const eng::Color& color, PlayersSide drawer);
    void ChangeColor(const eng::Color& color) { SetColor(color); }
    void SetColor(const eng::Color& color);
    // Fades mesh and shadow out over `duration` seconds (the end of the board).
    void FadeOut(float duration);
};
