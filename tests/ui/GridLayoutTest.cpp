// Grids lay out their active children in cells and again whenever the children change.
#include <gtest/gtest.h>

#include "platform/ui/Grid.h"
#include "support/HeadlessHarness.h"

namespace {

// Checks where a grid puts its children, using cells of 100 by 50. makeGrid() hangs the grid and
// its children under the root, and at() reads the local position of a child by its index, hidden
// children included. The layout is brought up to date by running a frame or at once by
// reposition(), so a test does one of the two before it reads positions.
eng::Grid& makeGrid(dc::test::HeadlessHarness& h, int children) {
    eng::Node& n = h.root().createChild("Grid");
    auto& grid = n.addComponent<eng::Grid>();
    grid.cellWidth = 100;
    grid.cellHeight = 50;
    for (int i = 0; i < children; ++i) {
        n.createChild("Item" + std::to_string(i));
    }
    return grid;
}

eng::Vec3 at(eng::Grid& g, size_t i) {
    return g.node().child(i).localPosition();
}

TEST(Grid, CentresOneRowOfChildrenOnTheNode) {
    dc::test::HeadlessHarness h;
    eng::Grid& g = makeGrid(h, 3);
    h.advanceFrames(1);
    // Three cells are 300 wide, so centring puts the middle child on the node and the others one
    // cell width to each side.
    EXPECT_EQ(at(g, 0), (eng::Vec3{-100, 0, 0}));
    EXPECT_EQ(at(g, 1), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(at(g, 2), (eng::Vec3{100, 0, 0}));
}

TEST(Grid, WrapsIntoLinesOfAtMostMaxPerLineInEitherArrangement) {
    dc::test::HeadlessHarness h;
    eng::Grid& g = makeGrid(h, 5);
    g.maxPerLine = 2;
    g.centred = false;
    g.reposition();
    EXPECT_EQ(at(g, 1), (eng::Vec3{100, 0, 0}));
    EXPECT_EQ(at(g, 2), (eng::Vec3{0, 50, 0}));
    EXPECT_EQ(at(g, 4), (eng::Vec3{0, 100, 0}));
    g.arrangement = eng::Grid::Arrangement::Vertical;
    g.reposition();
    EXPECT_EQ(at(g, 1), (eng::Vec3{0, 50, 0}));
    EXPECT_EQ(at(g, 2), (eng::Vec3{100, 0, 0}));
    EXPECT_EQ(at(g, 4), (eng::Vec3{200, 0, 0}));
}

TEST(Grid, LaysOutAgainWhenAChildIsHiddenOrAdded) {
    dc::test::HeadlessHarness h;
    eng::Grid& g = makeGrid(h, 3);
    g.centred = false;
    h.advanceFrames(1);
    g.node().child(0).setActive(false);
    h.advanceFrames(1);
    // The hidden child keeps its index but takes no cell, so child 1 moves into the first one.
    EXPECT_EQ(at(g, 1), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(at(g, 2), (eng::Vec3{100, 0, 0}));
    g.node().createChild("Late");
    h.advanceFrames(1);
    // The new child has index 3 but is the third active one, so it gets cell 2, at x = 200.
    EXPECT_EQ(at(g, 3), (eng::Vec3{200, 0, 0}));
}

TEST(Grid, KeepsEachChildsDepthCoordinate) {
    dc::test::HeadlessHarness h;
    eng::Grid& g = makeGrid(h, 2);
    g.node().child(1).setLocalPosition({7, 7, 3});
    g.reposition();
    EXPECT_EQ(at(g, 1).z, 3);
}

}  // namespace
