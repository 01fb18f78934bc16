// Touch input on the board.
#include "board/TouchManager.h"

#include "board/BoardManager.h"
#include "board/Line.h"
#include "platform/input/Input.h"
#include "platform/input/TouchRouter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

void TouchManager::awake() {
    claimInstance(this, false);
}

void TouchManager::onDestroy() {
    releaseInstance(this);
}

void TouchManager::onEnable() {
    eng::TouchRouter& router = engine().touchRouter();
    downListener_ = router.onTouchDown.add([this](const eng::Touch& touch) { OnTouchDown(touch); });
    upListener_ = router.onTouchUp.add([this](const eng::Touch& touch) {
        // A click quicker than a frame goes down and up at once: it still touched what lies under it.
        for (const eng::Pointer& p : engine().input().pointers()) {
            if (p.id == touch.pointerId && p.pressedThisFrame) {
                OnTouchDown(touch);
            }
        }
        TouchUp();
    });
}

void TouchManager::onDisable() {
    eng::TouchRouter& router = engine().touchRouter();
    router.onTouchDown.remove(downListener_);
    router.onTouchUp.remove(upListener_);
    downListener_ = upListener_ = 0;
}

void TouchManager::OnTouchDown(const eng::Touch& touch) {
    for (const eng::Pointer& p : engine().input().pointers()) {
        if (p.id == touch.pointerId && p.pressedThisFrame) {
            // A new touch starts afresh: what lies under it is new and nothing is hovered yet.
            latestHoveredGO = nullptr;
            inHover = false;
        }
    }
    mouseOver_ = nullptr;
    TouchDown(touch.picked);
}

void TouchManager::update() {
    const eng::Input& input = engine().input();
    for (const eng::Pointer& p : input.pointers()) {
        if (p.down || p.releasedThisFrame) {
            return;  // the router reports fingers
        }
    }
    // A mouse without a pressed button only shows where a click would draw.
    if (!input.hasHover() || BoardManager::instance == nullptr) {
        return;
    }
    eng::Node* over = engine().touchRouter().pick(input.hoverPosition());
    if (over == mouseOver_) {
        return;
    }
    mouseOver_ = over;
    // The marker shows only what a click would draw now: a line picked again after the turn passed to the
    // computer loses it (TouchOver refuses to hover then).
    BoardManager::instance->LineHoverEnd();
    Line* line = over != nullptr && over->tag() == "Line" ? over->getComponent<Line>() : nullptr;
    if (line != nullptr && !line->activated) {
        line->TouchOver();
    }
}

void TouchManager::TouchDown(eng::Node* picked) {
    if (picked == latestHoveredGO) {
        return;
    }
    latestHoveredGO = picked;
    if (picked == nullptr) {
        return;
    }
    if (picked->tag() == "Line") {
        if (Line* line = picked->getComponent<Line>()) {
            inHover = true;
            hoveredLine = line;
            hoveredLine->TouchOver();
        }
    } else if (picked->tag() == "OutOfBoundOfLines") {
        if (BoardManager::instance != nullptr) {
            BoardManager::instance->LineHoverEnd();
        }
        inHover = false;
    }
}

void TouchManager::TouchUp() {
    if (!inHover) {
        return;
    }
    if (hoveredLine != nullptr) {
        hoveredLine->TouchUp();
    }
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->LineHoverEnd();
    }
    inHover = false;
    mouseOver_ = nullptr;
}

void TouchManager::EndHover() {
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->LineHoverEnd();
    }
    inHover = false;
}

void TouchManager::resetLastHoveredLine() {
    latestHoveredGO = nullptr;
    mouseOver_ = nullptr;  // a resting mouse picks its line again too
}
