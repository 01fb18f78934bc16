// The look of one box.
#include "board/BoxView.h"

#include "board/BoardCoordinates.h"
#include "board/Box.h"
#include "data/PlayersSide.h"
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
    if (box == nullptr) {
        return;
    }
    // The tile stays as the arena drew it; a closed box lays its closer's colour over it (at the tint's
    // alpha, so the tile shows through) and the closer's mark on top.
    closedShown_ = box->closedBy.has_value();
    if (closedFill != nullptr) {
        closedFill->setEnabled(closedShown_);
        closedFill->color = box->mainBodyColor;
    }
    if (closedMark != nullptr) {
        closedMark->setEnabled(closedShown_);
        if (closedShown_) {
            closedMark->picture = closedMarkPictures[static_cast<size_t>(ToIndex(*box->closedBy))];
        }
    }
}
