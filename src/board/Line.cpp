// One line object of a box: drawn state and colour.
#include "board/Line.h"

#include "board/Box.h"

// Holds one line's drawn state, which ActivationAction sets and Reset clears, though Reset leaves
// the colours as they were. Touches reach the owning box only while the line is undrawn.
void Line::Reset() {
    meshShown = false;
    activated = false;
    drawnBy.reset();
}

void Line::TouchOver() {
    if (!activated && boxParent != nullptr) {
        boxParent->LineHovered(side);
    }
}

void Line::TouchUp() {
    if (!activated && boxParent != nullptr) {
        boxParent->LineClicked(side);
    }
}

void Line::ActivationAction(const eng::Color& color, PlayersSide drawer) {
    activated = true;
    drawnBy = drawer;
    meshShown = true;
    SetColor(color);
}

void Line::SetColor(const eng::Color& color) {
    meshColor = color;
    lastColor = color;
}

void Line::FadeOut(float duration) {
    // Only the alphas change, so the line still counts as drawn afterwards.
    tweenFloat(1, 0, duration, [this](float value) {
        meshColor.a = value;
        shadowTintColor = eng::Color(1, 1, 1, value);
    });
}
