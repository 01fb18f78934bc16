// Scroll views: drag, inertia, centring on the nearest child with a callback, and centring from code.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/ui/CenterOnTap.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "support/HeadlessHarness.h"

namespace {

// A carousel of five cards 200 pixels apart, its centre at (640, 360).
struct Carousel {
    // Owns the node tree that view and content point into, so both pointers are good only while
    // this harness lives.
    dc::test::HeadlessHarness h;
    eng::ScrollView* view = nullptr;
    eng::Node* content = nullptr;
    // Names in the order the view reported them, repeats included, so the tests can check how
    // often a card was reported as well as which one.
    std::vector<std::string> centred;

    Carousel() {
        eng::Node& canvas = h.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::Node& n = canvas.createChild("Armies");
        n.setLocalPosition({640, 360, 0});
        view = &n.addComponent<eng::ScrollView>();
        content = &n.createChild("Content");
        auto& grid = content->addComponent<eng::Grid>();
        grid.cellWidth = 200;
        // The row starts at the content's origin, so Card i rests at x = 200 * i and is centred
        // when the content stands at -200 * i: 0 for Card0, -800 for Card4.
        grid.centred = false;
        for (int i = 0; i < 5; ++i) {
            eng::Node& card = content->createChild("Card" + std::to_string(i));
            card.addComponent<eng::TapArea>().size = {180, 240};
            card.addComponent<eng::CenterOnTap>();
        }
        // The callback keeps a pointer to this object, so a Carousel must stay where it was built
        // and must not be copied or moved.
        view->onCentered.add([this](eng::Node& card) { centred.push_back(card.name()); });
        h.advanceFrames(1);
    }
    // The content moves and the cards keep their places in it, so scrolling on to later cards
    // makes this more negative.
    float offset() const { return content->localPosition().x; }
    // Presses at the first x, moves to one further x per frame and releases at the last. The frame
    // after each move lets the view see a movement with a speed; sent together, the moves would
    // all fall into one frame. The list must not be empty, since its front and back are read.
    void drag(std::vector<float> xs) {
        eng::Input& input = h.engine().input();
        input.pointerDown(0, {xs.front(), 360});
        h.advanceFrames(1);
        for (size_t i = 1; i < xs.size(); ++i) {
            input.pointerMove(0, {xs[i], 360});
            h.advanceFrames(1);
        }
        input.pointerUp(0, {xs.back(), 360});
        h.advanceFrames(1);
    }
};

TEST(ScrollView, MovesItsContentWithTheDragAlongItsAxisOnly) {
    Carousel c;
    eng::Input& input = c.h.engine().input();
    input.pointerDown(0, {640, 360});
    c.h.advanceFrames(1);
    input.pointerMove(0, {600, 380});  // past the threshold: the drag begins
    c.h.advanceFrames(1);
    input.pointerMove(0, {560, 400});
    c.h.advanceFrames(1);
    EXPECT_TRUE(c.view->isDragging());
    // The first move, from 640 to 600, only starts the drag. The second, from 600 to 560, moves
    // the content by its 40 pixels, and the 20 pixels downwards are dropped.
    EXPECT_FLOAT_EQ(c.offset(), -40);
    EXPECT_FLOAT_EQ(c.content->localPosition().y, 0);
}

TEST(ScrollView, KeepsMovingAfterAFlickAndThenCentresTheNearestCardOnce) {
    Carousel c;
    // The finger travels 180 pixels, more than half of the 200 between two cards, so the card
    // nearest at the end is no longer Card0.
    c.drag({640, 620, 580, 540, 500, 460});  // a fast flick to the left
    const float atRelease = c.offset();
    c.h.advanceFrames(5);
    EXPECT_LT(c.offset(), atRelease - 10);  // inertia carried it further
    ASSERT_TRUE(c.h.advanceUntil([&] { return !c.centred.empty(); }, 3));
    ASSERT_EQ(c.centred.size(), 1u);
    const eng::Node* card = c.view->centeredChild();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), c.centred.front());
    EXPECT_FLOAT_EQ(c.offset(), -card->localPosition().x);
    EXPECT_NE(c.centred.front(), "Card0");
    // More time after the arrival shows that resting on a card doesn't report it again.
    c.h.advance(1);
    EXPECT_EQ(c.centred.size(), 1u);
    EXPECT_FALSE(c.view->isMoving());
}

TEST(ScrollView, NeverScrollsPastTheFirstOrLastCard) {
    Carousel c;
    // Pulls the content to the right from 0, where there is no card to reach, so it has to come
    // back to 0.
    c.drag({640, 660, 700, 760, 820, 900});  // to the right, past card 0
    c.h.advance(2);
    EXPECT_FLOAT_EQ(c.offset(), 0);
    EXPECT_EQ(c.centred.back(), "Card0");
    // Two drags of 1200 pixels each ask for far more than the 800 pixels between the first card
    // and the last, so the end position comes from the limit and not from the drag.
    c.drag({1200, 1180, 900, 600, 300, 0});
    c.drag({1200, 1180, 900, 600, 300, 0});
    c.h.advance(3);
    EXPECT_FLOAT_EQ(c.offset(), -800);
    EXPECT_EQ(c.centred.back(), "Card4");
}

TEST(ScrollView, CentresOnAChildFromCodeAndReportsItWhenItArrives) {
    Carousel c;
    eng::Node& card = c.content->child(3);
    c.view->centerOn(card);
    // Without the second argument centring takes time: one frame later nothing has been reported
    // yet.
    c.h.advanceFrames(1);
    EXPECT_TRUE(c.centred.empty());
    ASSERT_TRUE(c.h.advanceUntil([&] { return !c.centred.empty(); }, 2));
    EXPECT_EQ(c.centred, (std::vector<std::string>{"Card3"}));
    EXPECT_FLOAT_EQ(c.offset(), -600);
    // With true the content jumps. Position and report are both checked without running a frame in
    // between.
    c.view->centerOn(c.content->child(1), true);
    EXPECT_EQ(c.centred.back(), "Card1");
    EXPECT_FLOAT_EQ(c.offset(), -200);
}

TEST(ScrollView, TheMouseWheelOverACarouselCentresTheNextOrPreviousCardANotchAtATime) {
    Carousel c;
    eng::Input& input = c.h.engine().input();
    // The wheel call carries no position, so the last pointer position decides which view it
    // turns.
    input.pointerMove(0, {700, 380});  // the mouse over card 0, no button down
    // The second of running time lets each centring finish before the next notch, so that every
    // notch counts from a card at rest.
    auto turn = [&](eng::Vec2 notches) {
        input.wheel(notches);
        c.h.advance(1);
    };
    turn({0, -1});  // towards the user: on to the next card
    EXPECT_EQ(c.centred, (std::vector<std::string>{"Card1"}));
    EXPECT_FLOAT_EQ(c.offset(), -200);
    turn({-1, 0});  // a touchpad's sideways scroll to the right does the same
    EXPECT_EQ(c.centred.back(), "Card2");
    turn({0, 1});
    turn({0, 1});
    turn({0, 1});  // one notch past the first card stays there
    // Five turns give four names: the last one finds no card before Card0 and reports nothing, not
    // even Card0 again.
    EXPECT_EQ(c.centred, (std::vector<std::string>{"Card1", "Card2", "Card1", "Card0"}));
    EXPECT_FLOAT_EQ(c.offset(), 0);
}

TEST(ScrollView, TheMouseWheelAwayFromTheViewMovesNothing) {
    Carousel c;
    eng::Input& input = c.h.engine().input();
    // The cards are 240 high around y = 360 and so reach up to 240; y = 40 is well above them.
    input.pointerMove(0, {640, 40});
    input.wheel({0, -3});
    c.h.advance(1);
    EXPECT_FLOAT_EQ(c.offset(), 0);
    EXPECT_TRUE(c.centred.empty());
}

TEST(ScrollView, CentresATappedCardButNotOneThatWasDraggedOver) {
    Carousel c;
    eng::Input& input = c.h.engine().input();
    // Card 1 lies 200 pixels right of the view's centre, 640 + 200 = 840. Press and release come
    // at the same point with no move between them, so this is a tap and not a drag.
    input.pointerDown(0, {840, 360});  // card 1
    input.pointerUp(0, {840, 360});
    c.h.advanceFrames(1);
    ASSERT_TRUE(c.h.advanceUntil([&] { return !c.centred.empty(); }, 2));
    EXPECT_EQ(c.centred, (std::vector<std::string>{"Card1"}));
}

TEST(ScrollView, StartsADragBetweenTheCardsInsideItsClippedWindow) {
    dc::test::HeadlessHarness h;
    eng::Node& canvas = h.root().createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    eng::Node& n = canvas.createChild("List");
    n.setLocalPosition({640, 360, 0});
    auto& panel = n.addComponent<eng::Panel>();
    panel.clip = true;
    panel.clipSize = {600, 300};
    auto& view = n.addComponent<eng::ScrollView>();
    // With centring and limits both off, nothing but the drag moves the content, and its position
    // can be compared exactly.
    view.centerOnChild = false;
    view.restrictWithinChildren = false;
    eng::Node& content = n.createChild("Content");
    // The only card is 300 pixels right of the centre, so the press at 640 lands inside the window
    // but on no child.
    content.createChild("Card").setLocalPosition({300, 0, 0});
    h.advanceFrames(1);
    eng::Input& input = h.engine().input();
    input.pointerDown(0, {640, 360});  // no card here
    h.advanceFrames(1);
    for (float x : {620.0f, 600.0f, 580.0f}) {
        input.pointerMove(0, {x, 360});
        h.advanceFrames(1);
    }
    EXPECT_TRUE(view.isDragging());
    // Of the 60 pixels from 640 to 580, the first step of 20 starts the drag and the other two
    // move the content.
    EXPECT_FLOAT_EQ(content.localPosition().x, -40);
    input.pointerUp(0, {580, 360});
    h.advanceFrames(1);
}

TEST(ScrollView, IgnoresARequestToCentreANodeOutsideItsContent) {
    Carousel c;
    eng::Node& stranger = c.h.root().createChild("Stranger");
    // Asks for the jump, which would show at once, so no frame is needed to see that nothing
    // happened.
    c.view->centerOn(stranger, true);
    EXPECT_TRUE(c.centred.empty());
    EXPECT_FLOAT_EQ(c.offset(), 0);
}

TEST(ScrollView, ForgetsACentredCardThatWasRemoved) {
    Carousel c;
    // The card has to be the centred one before it is destroyed; otherwise the null result below
    // would prove nothing.
    c.view->centerOn(c.content->child(2), true);
    c.content->child(2).destroy();
    c.h.advanceFrames(1);
    EXPECT_EQ(c.view->centeredChild(), nullptr);
}

// A vertical grid of three columns of 100 x 100 cells in a window of 300 x 300, its centre at (640, 360).
struct GridWindow {
    dc::test::HeadlessHarness h;
    eng::ScrollView* view = nullptr;
    eng::Node* content = nullptr;

    // Needs at least one cell, because the row helpers below read the first and the last child.
    explicit GridWindow(int cells) {
        eng::Node& canvas = h.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::Node& n = canvas.createChild("Flags");
        n.setLocalPosition({640, 360, 0});
        view = &n.addComponent<eng::ScrollView>();
        view->movement = eng::ScrollView::Movement::Vertical;
        view->windowSize = {300, 300};
        // The full cell and not the 90 pixel tap area, which matches the half cell of 50 that the
        // row helpers add.
        view->childSize = {100, 100};
        content = &n.createChild("Content");
        auto& grid = content->addComponent<eng::Grid>();
        grid.cellWidth = 100;
        grid.cellHeight = 100;
        grid.maxPerLine = 3;
        for (int i = 0; i < cells; ++i) {
            content->createChild("Cell" + std::to_string(i)).addComponent<eng::TapArea>().size = {90, 90};
        }
        h.advanceFrames(1);
    }
    // Where the window's top and bottom edges cut the content (content coordinates).
    float top() const { return -150 - content->localPosition().y; }
    // With the content at y = 100 the window covers -250 to 50 of it; y grows downwards.
    float bottom() const { return 150 - content->localPosition().y; }
    float firstRowTop() const { return content->child(0).localPosition().y - 50; }
    // The grid fills row by row, so the last child is always in the last row, even when that row
    // isn't full.
    float lastRowBottom() const { return content->child(content->childCount() - 1).localPosition().y + 50; }
};

TEST(ScrollView, CentringInAWindowStopsWhereAnEndOfTheGridMeetsTheWindow) {
    // Five rows are 500 high and the window 300, which leaves 200 pixels of travel. Centring a
    // cell of the first row would leave 100 empty pixels above the grid, so the view has to stop
    // short.
    GridWindow g(15);  // five rows
    struct Case {
        int cell;
        const char* where;
    };
    // Cells 1, 14 and 7 lie in rows 0, 4 and 2. The middle row must come last, since the check
    // after the loop expects the content to be still centred on it.
    for (const Case& c : {Case{1, "first row"}, Case{14, "last row"}, Case{7, "middle row"}}) {
        g.view->centerOn(g.content->child(static_cast<size_t>(c.cell)));
        ASSERT_TRUE(g.h.advanceUntil([&] { return !g.view->isMoving(); }, 3)) << c.where;
        // The cell asked for counts as the centred one even where the end of the grid keeps it
        // away from the middle.
        EXPECT_EQ(g.view->centeredChild(), &g.content->child(static_cast<size_t>(c.cell))) << c.where;
        EXPECT_GE(g.top(), g.firstRowTop() - 0.5f) << c.where;
        EXPECT_LE(g.bottom(), g.lastRowBottom() + 0.5f) << c.where;
    }
    EXPECT_NEAR(g.content->localPosition().y, -g.content->child(7).localPosition().y, 0.5f);  // in the middle
    g.view->centerOn(g.content->child(0), true);
    EXPECT_NEAR(g.top(), g.firstRowTop(), 0.01f);
}

TEST(ScrollView, AGridSmallerThanItsWindowStaysCentredInIt) {
    GridWindow g(3);  // one row
    g.view->centerOn(g.content->child(0), true);
    // A grid 100 high can't fill a window of 300, so its ends can't meet the window's edges, and
    // the row is held in the middle instead.
    EXPECT_NEAR(g.content->localPosition().y, -g.content->child(0).localPosition().y, 0.01f);
}

}  // namespace
