// One line object of a box: remembers whether it has been drawn and the colour it wears. The board
// presentation draws it from this state (mesh, shadow, particles, sound).
#pragma once

#include "match/MatchTypes.h"
#include "platform/core/Color.h"

class Box;

class Line {
public:
    LineSide side = LineSide::Top;
    Box* boxParent = nullptr;
    bool activated = false;      // the line has been drawn; a drawn line ignores touches
    bool meshShown = false;      // mesh and shadow renderers enabled
    int highLighterTweenId = -1;  // handle of the hint blink, -1 when none
    eng::Color lastColor{0, 0, 0, 0};
    eng::Color meshColor{0, 0, 0, 0};

    // Hides the line and forgets that it was drawn.
    void Reset();
    // Finger over this line / lifted from it: forwarded to the box only while the line is not drawn.
    void TouchOver();
    void TouchUp();
    // Shows the line as drawn in `color`.
    void ActivationAction(const eng::Color& color);
    void ChangeColor(const eng::Color& color) { SetColor(color); }
    void SetColor(const eng::Color& color);
    // Fades the drawn line out over `duration` seconds at the end of the board.
    void FadeOut(float duration);

    float fadeOutDuration = 0;  // 0 until the board's end fades the line
};
