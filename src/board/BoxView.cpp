// The look of one box.
#include "board/BoxView.h"

#include "board/Box.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

void BoxView::HighLight() {
    if (highlighter == nullptr) {
        return;
    }
    highlighter->node().setActive(true);
    cancelTween(highLighterTweenId);
    highLighterTweenId = static_cast<int>(
        tweenColor(eng::Color(1, 1, 1, 0.25f), eng::Color(1, 1, 1, 0), 1.0f,
                   [this](eng::Color c) { highlighter->color = eng::Color(1, 1, 0.7f, c.a * 3); },
                   {.pingPongCycles = -1}));
}

void BoxView::StopHighLight() {
    cancelTween(highLighterTweenId);
    highLighterTweenId = -1;
    if (highlighter != nullptr) {
        highlighter->node().setActive(false);
    }
}

void BoxView::update() {
    if (box == nullptr || mainBody == nullptr) {
        return;
    }
    // The floor shows white until the box is closed, then the closer's colour at the tint's alpha.
    const eng::Color tint = box->mainBodyColor;
    mainBody->color = eng::Color::lerp(eng::Color::white(), tint.withAlpha(1), tint.a);
    closedShown_ = tint.a > 0;
}
