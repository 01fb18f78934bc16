// The touch router: touch-down every frame with the picked object, touch-up, topmost picking on
// canvases and the battlefield, clicks and drags.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/TapArea.h"
#include "platform/input/TouchRouter.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Panel.h"
#include "support/HeadlessHarness.h"

namespace {

using dc::test::HeadlessHarness;

// Builds small scenes of tap areas and checks which one a screen point or a finger reaches. Some
// tests ask the router directly with pick; others queue pointer events on the input and advance
// frames, upon which the router picks again, tells its touch listeners and drives the press, click
// and drag callbacks of the areas. Pointer events have no effect until a frame runs, while a
// direct pick answers for the scene as it stands. Areas are centred on their node, so a width of
// 50 at x 100 covers 75 to 125.
eng::TapArea& area(eng::Node& parent, const std::string& name, eng::Vec3 at, eng::Vec2 size) {
    eng::Node& n = parent.createChild(name);
    n.setLocalPosition(at);
    auto& a = n.addComponent<eng::TapArea>();
    a.size = size;
    return a;
}

// Canvases made with the same order are told apart by their place in the tree, so the order of
// these calls matters to the tests that overlap them.
eng::Node& canvas(HeadlessHarness& h, int order = 0) {
    eng::Node& n = h.root().createChild("Canvas");
    n.addComponent<eng::Canvas>().sortingOrder = order;
    return n;
}

// Logs the picked object's name for each touch, or "-" when nothing was hit. Names are copied as
// the touch arrives, so the log stays readable after a node is destroyed. The listeners hold a
// pointer to the recorder, so it must not be moved and must live through the last frame that
// routes touches.
struct Recorder {
    std::vector<std::string> downs, ups;
    explicit Recorder(eng::TouchRouter& router) {
        router.onTouchDown.add(
            [this](const eng::Touch& t) { downs.push_back(t.picked ? t.picked->name() : "-"); });
        router.onTouchUp.add(
            [this](const eng::Touch& t) { ups.push_back(t.picked ? t.picked->name() : "-"); });
    }
};

TEST(TouchRouter, ReportsTouchDownEveryFrameWhilePressedWithThePickedObjectThenTouchUp) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    area(ui, "A", {100, 100, 0}, {50, 50});
    area(ui, "B", {300, 100, 0}, {50, 50});
    Recorder rec(h.engine().touchRouter());
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(3);
    // x 200 lies in the gap between A, which ends at 125, and B, which starts at 275. The touch is
    // still reported, with nothing picked.
    input.pointerMove(0, {200, 100});
    h.advanceFrames(1);
    input.pointerMove(0, {305, 95});
    h.advanceFrames(1);
    input.pointerUp(0, {305, 95});
    h.advanceFrames(2);
    // Three frames on A, one in the gap and one on B. The frame of the release sends only a
    // touch-up, and the frame after it sends nothing.
    EXPECT_EQ(rec.downs, (std::vector<std::string>{"A", "A", "A", "-", "B"}));
    EXPECT_EQ(rec.ups, (std::vector<std::string>{"B"}));
}

TEST(TouchRouter, PicksTheTopmostCanvasAreaByCanvasOrderPanelDepthAndTreeOrder) {
    HeadlessHarness h;
    eng::Node& low = canvas(h, 0);
    eng::Node& high = canvas(h, 2);
    area(low, "LowCanvas", {100, 100, 0}, {100, 100});
    // Each x position tests one rule by itself. Here two areas coincide and only the canvas order,
    // 2 against 0, can decide.
    area(high, "HighCanvas", {100, 100, 0}, {100, 100});
    eng::Node& panel = low.createChild("Panel");
    panel.addComponent<eng::Panel>().depth = 5;
    area(panel, "DeepPanel", {400, 100, 0}, {100, 100});
    // This area comes later in the tree than DeepPanel and would win on tree order, so the panel's
    // depth of 5 has to rank above it.
    area(low, "LaterInTree", {400, 100, 0}, {100, 100});
    area(low, "First", {700, 100, 0}, {100, 100});
    area(low, "Second", {700, 100, 0}, {100, 100});
    h.advanceFrames(1);
    eng::TouchRouter& router = h.engine().touchRouter();
    EXPECT_EQ(router.pick({100, 100})->name(), "HighCanvas");
    EXPECT_EQ(router.pick({400, 100})->name(), "DeepPanel");
    EXPECT_EQ(router.pick({700, 100})->name(), "Second");
    // The areas end at x 750, so this point hits nothing. A miss is a null pointer, which callers
    // must check before using the result.
    EXPECT_EQ(router.pick({1000, 100}), nullptr);
}

TEST(TouchRouter, PicksCanvasAreasBeforeBattlefieldAreasAndOnlyInsideAClippingPanel) {
    HeadlessHarness h;
    auto& camera = h.root().createChild("Camera").addComponent<eng::Camera>();
    // At 40 pixels per unit the ground's 10 units are 400 pixels wide around the screen centre, x
    // 440 to 840. The point at 700 is therefore on the ground but past the button, which ends at
    // 660.
    camera.pixelsPerUnit = 40;
    area(h.root(), "Ground", {0, 0, 0}, {10, 10});
    eng::Node& ui = canvas(h);
    area(ui, "Button", {640, 360, 0}, {40, 40});
    eng::Node& window = ui.createChild("Window");
    window.setLocalPosition({200, 200, 0});
    auto& clip = window.addComponent<eng::Panel>();
    clip.clip = true;
    clip.clipSize = {100, 100};
    // The card reaches from x 0 to 400, far beyond its clipping panel of 100 around x 200. A hit
    // needs both, so 230 counts and 330 does not, and the ground starts too far right to catch the
    // miss.
    area(window, "WideCard", {0, 0, 0}, {400, 50});
    h.advanceFrames(1);
    eng::TouchRouter& router = h.engine().touchRouter();
    EXPECT_EQ(router.pick({640, 360})->name(), "Button");
    EXPECT_EQ(router.pick({700, 360})->name(), "Ground");
    EXPECT_EQ(router.pick({230, 200})->name(), "WideCard");
    EXPECT_EQ(router.pick({330, 200}), nullptr);  // on the card, but outside its window
}

TEST(TouchRouter, PicksBattlefieldAreasThroughTheCameraWithTheHigherOrderOnTop) {
    HeadlessHarness h;
    auto& camera = h.root().createChild("Camera").addComponent<eng::Camera>();
    camera.pixelsPerUnit = 40;
    camera.depthRise = 0.5f;
    eng::TapArea& board = area(h.root(), "OutOfBoundOfLines", {0, 0, 0}, {20, 10});
    eng::TapArea& line = area(h.root(), "Line", {2, 0, 3}, {1, 0.4f});
    line.order = 1;
    board.order = 0;
    h.advanceFrames(1);
    eng::TouchRouter& router = h.engine().touchRouter();
    // Points are converted by the camera itself, so the test holds whatever its scale and depth
    // settings are. Both areas cover this point, and the line's order of 1 beats the board's 0.
    EXPECT_EQ(router.pick(camera.worldToScreen({2, 0, 3}))->name(), "Line");
    EXPECT_EQ(router.pick(camera.worldToScreen({2.4f, 0, 3.1f}))->name(), "Line");
    // Half a unit further in z is off the thin line but still on the board, so the pick falls
    // through to the area below.
    EXPECT_EQ(router.pick(camera.worldToScreen({2, 0, 3.5f}))->name(), "OutOfBoundOfLines");
    EXPECT_EQ(router.pick(camera.worldToScreen({12, 0, 0})), nullptr);
    // Moving the camera moves what is under a screen point.
    camera.node().setLocalPosition({2, 0, 3});
    // The screen centre shows the spot where the camera stands, now the line's own position. No
    // frame runs in between, so pick has to read the camera's current place.
    EXPECT_EQ(router.pick({640, 360})->name(), "Line");
}

TEST(TouchRouter, IgnoresInactiveNodesAndDisabledAreas) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    area(ui, "Under", {100, 100, 0}, {100, 100});
    eng::TapArea& hidden = area(ui, "Hidden", {100, 100, 0}, {100, 100});
    // Both later areas would lie on top of Under by tree order. Under can only win if an inactive
    // node and a disabled area are each skipped.
    hidden.node().setActive(false);
    eng::TapArea& off = area(ui, "Off", {100, 100, 0}, {100, 100});
    off.setEnabled(false);
    EXPECT_EQ(h.engine().touchRouter().pick({100, 100})->name(), "Under");
}

TEST(TouchRouter, ClicksOnlyWhenThePressIsReleasedOverTheSameArea) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::TapArea& a = area(ui, "A", {100, 100, 0}, {50, 50});
    area(ui, "B", {300, 100, 0}, {50, 50});
    int presses = 0, releases = 0, clicks = 0;
    a.onPress.add([&](const eng::Touch&) { ++presses; });
    a.onRelease.add([&](const eng::Touch&) { ++releases; });
    a.onClick.add([&](const eng::Touch&) { ++clicks; });
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_TRUE(a.isPressed());
    // A small slip of the finger is allowed: x 102 and y 98 are still within the area, so this
    // release makes a click.
    input.pointerUp(0, {102, 98});
    h.advanceFrames(1);
    EXPECT_FALSE(a.isPressed());
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    input.pointerMove(0, {300, 100});
    h.advanceFrames(1);
    EXPECT_FALSE(a.isPressed());  // the pointer left the area
    input.pointerUp(0, {300, 100});
    h.advanceFrames(1);
    EXPECT_EQ(presses, 2);
    // Both presses report a release, also the one that ended over B. A click needs the pointer to
    // be over the area at the end, hence only one.
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(clicks, 1);
}

TEST(TouchRouter, ClicksWhenPressAndReleaseArriveInTheSameFrame) {
    HeadlessHarness h;
    eng::TapArea& a = area(canvas(h), "A", {100, 100, 0}, {50, 50});
    int clicks = 0;
    a.onClick.add([&](const eng::Touch&) { ++clicks; });
    h.engine().input().pointerDown(0, {100, 100});
    // Down and up are both queued before a frame runs. The frame has to play them in order,
    // because keeping only the pointer's last state would lose a quick tap.
    h.engine().input().pointerUp(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Sits on a parent of the tapped area, so it also shows that the router looks up the tree from the
// pressed area for a drag handler.
class DragCounter : public eng::Component, public eng::DragHandler {
public:
    int starts = 0, drags = 0, ends = 0;
    eng::Vec2 moved;
    void onDragStart(const eng::Touch&) override { ++starts; }
    // Sums the movement handed over while dragging. The move that starts the drag is not part of
    // the sum.
    void onDrag(const eng::Touch& t) override {
        ++drags;
        moved = moved + t.delta;
    }
    void onDragEnd(const eng::Touch&) override { ++ends; }
};

TEST(TouchRouter, HandsAMovingPressToTheDragHandlerAboveAndCancelsTheClick) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::Node& list = ui.createChild("List");
    auto& drag = list.addComponent<DragCounter>();
    eng::TapArea& card = area(list, "Card", {100, 100, 0}, {80, 80});
    int clicks = 0;
    card.onClick.add([&](const eng::Touch&) { ++clicks; });
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    input.pointerMove(0, {105, 100});  // under the threshold: still a press
    h.advanceFrames(1);
    EXPECT_EQ(drag.starts, 0);
    EXPECT_TRUE(card.isPressed());
    // Now 30 pixels from where the press began, which is past the threshold. The drag starts and
    // the card loses its press, so the later release at x 110 cannot click although it is within
    // the card's 60 to 140.
    input.pointerMove(0, {130, 100});
    h.advanceFrames(1);
    input.pointerMove(0, {140, 100});
    h.advanceFrames(1);
    EXPECT_EQ(drag.starts, 1);
    EXPECT_FALSE(card.isPressed());
    // The release itself moves the pointer from 140 to 110. Those -30 reach onDrag too, since
    // onDragEnd adds nothing to the sum: 10 - 30 = -20.
    input.pointerUp(0, {110, 100});  // back over the card: no click after a drag
    h.advanceFrames(1);
    EXPECT_EQ(drag.ends, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(drag.moved.x, -20);  // the moves after the drag started: 130 -> 140 -> 110
}

TEST(TouchRouter, SurvivesThePressedAreaBeingDestroyedWhileDown) {
    HeadlessHarness h;
    eng::TapArea& a = area(canvas(h), "A", {100, 100, 0}, {50, 50});
    Recorder rec(h.engine().touchRouter());
    h.engine().input().pointerDown(0, {100, 100});
    h.advanceFrames(1);
    // The reference a must not be used after this. The finger stays down, so the router goes on
    // reporting touches and must no longer reach the destroyed area.
    a.node().destroy();
    h.advanceFrames(2);
    h.engine().input().pointerUp(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(rec.downs, (std::vector<std::string>{"A", "-", "-"}));
    EXPECT_EQ(rec.ups, (std::vector<std::string>{"-"}));
}

TEST(TouchRouter, FollowsSeveralFingersApart) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::TapArea& a = area(ui, "A", {100, 100, 0}, {50, 50});
    eng::TapArea& b = area(ui, "B", {300, 100, 0}, {50, 50});
    int clicksA = 0, clicksB = 0;
    a.onClick.add([&](const eng::Touch&) { ++clicksA; });
    b.onClick.add([&](const eng::Touch&) { ++clicksB; });
    eng::Input& input = h.engine().input();
    input.pointerDown(1, {100, 100});
    input.pointerDown(2, {300, 100});
    h.advanceFrames(1);
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(b.isPressed());
    // The fingers lift in the opposite order to their presses. Ending finger 2 must leave the
    // press of finger 1 alone, so presses have to be kept by pointer id.
    input.pointerUp(2, {300, 100});
    h.advanceFrames(1);
    EXPECT_TRUE(a.isPressed());
    input.pointerUp(1, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

// The scene changes between and during presses: picking always follows the scene as it is now.
TEST(TouchRouter, PicksByTreeOrderAfterSiblingsAreReorderedOrReparented) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::Node& other = canvas(h);
    area(ui, "First", {100, 100, 0}, {50, 50});
    eng::TapArea& second = area(ui, "Second", {100, 100, 0}, {50, 50});
    eng::TouchRouter& router = h.engine().touchRouter();
    EXPECT_EQ(router.pick({100, 100})->name(), "Second");  // later in the tree is on top
    // Moving Second to the front of its siblings puts First later in the tree, and so on top,
    // without a frame in between.
    second.node().setSiblingIndex(0);
    EXPECT_EQ(router.pick({100, 100})->name(), "First");
    h.advanceFrames(1);
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    // Created after the frame of the press, so the log holds only what is picked once Second has
    // moved to the other canvas.
    Recorder rec(router);
    // First still holds the press, yet the touches that follow name Second: the picked object is
    // worked out anew each frame and is not fixed at touch-down.
    second.node().setParent(other);  // now in a later canvas of the same order
    h.advanceFrames(1);
    input.pointerUp(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(rec.downs, (std::vector<std::string>{"Second"}));
    EXPECT_EQ(rec.ups, (std::vector<std::string>{"Second"}));
}

TEST(TouchRouter, PicksWhatTheSceneHoldsAfterIdleFrames) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    area(ui, "Under", {100, 100, 0}, {100, 100});
    h.advanceFrames(2);  // no pointer: nothing to route
    eng::TapArea& top = area(ui, "Top", {100, 100, 0}, {100, 100});
    top.node().setActive(false);
    h.advanceFrames(2);
    // The area was added and switched off during idle frames and comes back with no frame before
    // the press. A list of areas gathered earlier would miss it and pick Under.
    top.node().setActive(true);
    Recorder rec(h.engine().touchRouter());
    int clicks = 0;
    top.onClick.add([&](const eng::Touch&) { ++clicks; });
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    input.pointerUp(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(rec.downs, (std::vector<std::string>{"Top"}));
    EXPECT_EQ(clicks, 1);
}

TEST(TouchRouter, DropsAPressWhoseAreaIsDisabledAndPicksAnAreaEnabledDuringIt) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::TapArea& a = area(ui, "A", {100, 100, 0}, {50, 50});
    eng::TapArea& late = area(ui, "Late", {100, 100, 0}, {50, 50});
    late.setEnabled(false);
    int releases = 0, clicks = 0;
    a.onRelease.add([&](const eng::Touch&) { ++releases; });
    a.onClick.add([&](const eng::Touch&) { ++clicks; });
    Recorder rec(h.engine().touchRouter());
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {100, 100});
    h.advanceFrames(1);
    // Late follows A in the tree, so once enabled it covers A and is reported from the next frame
    // on, although the press began on A.
    late.setEnabled(true);
    h.advanceFrames(1);
    late.setEnabled(false);
    // With both areas off, the finger is over nothing for one frame, which is the "-" in the log,
    // and A's press is given up.
    a.setEnabled(false);
    h.advanceFrames(1);
    a.setEnabled(true);  // back before the release, but the press was already dropped
    input.pointerUp(0, {100, 100});
    h.advanceFrames(1);
    EXPECT_EQ(rec.downs, (std::vector<std::string>{"A", "Late", "-"}));
    EXPECT_EQ(rec.ups, (std::vector<std::string>{"A"}));
    // The touch-up names A because A is under the finger again, but picking an area does not
    // revive its press. A press dropped by disabling ends without a release or a click, unlike one
    // whose pointer slides off.
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(clicks, 0);
}

TEST(TouchRouter, FollowsACanvasSwitchedOffAndOnAndItsSortingOrderChanged) {
    HeadlessHarness h;
    eng::Node& back = canvas(h, 0);
    eng::Node& front = canvas(h, 5);
    area(back, "Back", {100, 100, 0}, {50, 50});
    area(front, "Front", {100, 100, 0}, {50, 50});
    eng::TouchRouter& router = h.engine().touchRouter();
    EXPECT_EQ(router.pick({100, 100})->name(), "Front");
    front.setActive(false);
    h.advanceFrames(1);
    EXPECT_EQ(router.pick({100, 100})->name(), "Back");
    front.setActive(true);
    // Front is active again with order 5, so Back has to win by its new order of 9 alone.
    back.getComponent<eng::Canvas>()->sortingOrder = 9;
    h.advanceFrames(1);
    EXPECT_EQ(router.pick({100, 100})->name(), "Back");
    // A canvas behind the world ranks below an ordinary one whatever its sorting order, so 9 now
    // loses to 5. The change counts at once, without a frame.
    back.getComponent<eng::Canvas>()->behindWorld = true;
    EXPECT_EQ(router.pick({100, 100})->name(), "Front");
}

// A kind of area made from the engine's own, alone and with other components on its node.
class CardArea : public eng::TapArea {};
// An empty component added ahead of the area, so that picking cannot rely on the area being the
// first component of its node.
class Marker : public eng::Component {};

TEST(TouchRouter, PicksAreasOfDerivedKindsWhateverElseTheirNodesCarry) {
    HeadlessHarness h;
    eng::Node& ui = canvas(h);
    eng::Node& plain = ui.createChild("Plain");
    plain.setLocalPosition({100, 100, 0});
    plain.addComponent<Marker>();
    plain.addComponent<eng::TapArea>().size = {50, 50};
    eng::Node& card = ui.createChild("Card");
    card.setLocalPosition({100, 100, 0});
    card.addComponent<Marker>();
    card.addComponent<CardArea>().size = {50, 50};
    eng::TouchRouter& router = h.engine().touchRouter();
    EXPECT_EQ(router.pick({100, 100})->name(), "Card");
    card.setActive(false);
    EXPECT_EQ(router.pick({100, 100})->name(), "Plain");
    // The node now carries two areas. The first ends at 125 and the new one at 200, so a hit at
    // 190 shows that the search goes past the first area on a node.
    plain.addComponent<CardArea>().size = {200, 200};
    EXPECT_EQ(router.pick({190, 190})->name(), "Plain");
}

}  // namespace
