// The touch router: turns the frame's pointers into touch-down events (every frame while a pointer is
// down, with the object picked under it) and touch-up events, presses and clicks on tap areas, and
// drags and mouse wheel turns for the drag handlers above the pressed (or hovered) area. Tap areas under
// canvases are picked first (topmost canvas, panel and tree position first), then those on the battlefield.
#pragma once

#include <cstdint>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/TapArea.h"

namespace eng {

class Engine;

class TouchRouter {
public:
    explicit TouchRouter(Engine& engine) : engine_(engine) {}

    float dragThreshold = 12;  // logical pixels a pointer moves before a press becomes a drag

    Event<const Touch&> onTouchDown;  // every frame while a pointer is down
    Event<const Touch&> onTouchUp;

    // The topmost tap area under a screen point, or none (from the scene as it is now).
    TapArea* pickArea(Vec2 screen);
    Node* pick(Vec2 screen);
    // The screen tap areas that a tap on their centre would reach now (not covered, not clipped away)
    // and that `wanted` accepts, topmost first.
    std::vector<TapArea*> uncoveredAreas(bool (*wanted)(const TapArea&));

    // Called once a frame, after the input is applied.
    void route();

private:
    struct Candidate {
        TapArea* area;
        bool screen;
        int rank;  // 2: canvas over the battlefield, 1: battlefield, 0: backdrop canvas
        int canvasOrder, panelDepth, sequence;
        const class Panel* clip;
    };
    struct PointerState {
        TapArea* pressed = nullptr;
        DragHandler* drag = nullptr;
        Vec2 pressPosition, last;
        bool dragging = false;
        bool over = false;
    };
    enum : uint8_t { kCanvas = 1, kPanel = 2, kCamera = 4, kArea = 8, kDrag = 16 };
    uint8_t rolesOf(const Component& c);
    void collect();
    void collectFrom(const Node& node, int canvasOrder, int rank, int panelDepth, const Panel* clip);
    bool alive(const TapArea* area) const;
    bool alive(const DragHandler* handler) const;
    DragHandler* dragHandlerAbove(Node* node) const;
    // The wheel goes to the nearest handler above the area under the mouse that takes it.
    void routeWheel(Vec2 at, Vec2 notches);
    void setOver(PointerState& state, bool over);

    Engine& engine_;
    std::vector<Candidate> candidates_;
    std::vector<class Camera*> cameras_;
    std::vector<DragHandler*> dragHandlers_;  // live this frame
    std::map<int, PointerState> states_;
    int sequence_ = 0;
    std::unordered_map<const std::type_info*, uint8_t> roles_;  // by exact component type
    bool routing_ = false;
};

}  // namespace eng
