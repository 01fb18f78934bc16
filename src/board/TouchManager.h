// Follows the finger over the board: touching or dragging over a line hovers it, lifting the finger
// plays the line last hovered, and passing over the areas around the board cancels the hover. Listens to
// the engine's touch router while enabled; a mouse without a pressed button only moves the hover marker.
#pragma once

#include "platform/core/Event.h"
#include "platform/input/TapArea.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace eng {
class Node;
}
class Line;

class TouchManager : public eng::Component, public eng::SingleInstance<TouchManager> {
public:
    eng::Node* latestHoveredGO = nullptr;
    bool inHover = false;
    Line* hoveredLine = nullptr;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Touch-down, every frame while a finger is on the screen, with the object under it.
    void TouchDown(eng::Node* picked);
    // The finger was lifted.
    void TouchUp();
    void EndHover();
    // The object under a finger that has not moved counts as new on the next frame.
    void resetLastHoveredLine();

private:
    void OnTouchDown(const eng::Touch& touch);
    eng::ListenerId downListener_ = 0, upListener_ = 0;
    eng::Node* mouseOver_ = nullptr;
};
