// The board as the software renderer draws it in the real match scene, on every arena:
// the sides' lines and closed boxes come out in the colours the colour-vision figures assume
// (tests/board/BoardPaletteTest), stay apart for every kind of vision, and carry their shapes at the
// size they are drawn: player two's lines broken by gaps, player two's boxes striped, player one's framed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MainGameFixture.h"
#include "board/BoardPalette.h"
#include "board/Box.h"
#include "board/LineView.h"
#include "platform/core/ColorVision.h"
#include "platform/scene/Camera.h"
#include "support/BoardColours.h"
#include "ui/display/ThemeManager.h"

namespace dc::test {

namespace {

constexpr PlayersSide kOne = PlayersSide::PlayerOne, kTwo = PlayersSide::PlayerTwo;

// One drawn frame, read pixel by pixel.
class Frame {
public:
    explicit Frame(SDL_Surface* captured)
        : surface_(SDL_ConvertSurfaceFormat(captured, SDL_PIXELFORMAT_RGBA32, 0)) {
        SDL_FreeSurface(captured);
    }
    ~Frame() { SDL_FreeSurface(surface_); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    eng::Color At(eng::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const auto* px = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return eng::Color::fromBytes(px[0], px[1], px[2]);
    }

private:
    SDL_Surface* surface_;
};

int Gap(const eng::Color& a, const eng::Color& b) {
    auto d = [](float x, float y) { return static_cast<int>(std::abs(std::lround((x - y) * 255))); };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

float Brightness(const eng::Color& c) {
    return c.r + c.g + c.b;
}

// Along a straight run of screen points, how many separate stretches pass `inside`.
template <typename Inside>
int Stretches(eng::Vec2 from, eng::Vec2 to, const Frame& frame, Inside inside) {
    int stretches = 0;
    bool in = false;
    constexpr int kSteps = 120;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const bool now = inside(frame.At({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        stretches += now && !in;
        in = now;
    }
    return stretches;
}

class DrawnBoard {
public:
    explicit DrawnBoard(int arena)
        : f(7, true,
            [arena](TestDatabase& db) {
                db.exec("update UserProfile set level = " + std::to_string(arena) +
                        ", XP = 0, currentArenaId = (select id from Arena where idx = " +
                        std::to_string(arena) + ")");
            }),
          arena_(arena) {}

    MainGameFixture f;

    // Draws every free side of a box for `closer`, through the rules' own display of lines and boxes.
    void Close(XY xy, PlayersSide closer) {
        for (LineSide side : f.board().GetBox(xy)->GetFreeSidePhysically()) {
            f.board().FillAndUpdateBoxSide(xy, side, closer);
        }
    }
    // The screen point of a point of a box's floor picture (0..128 from its left and top edges).
    eng::Vec2 FloorPoint(XY xy, float px, float py) {
        BoardManager& board = f.board();
        const float size = static_cast<float>(kFloorPictureSize);
        const eng::Vec3 centre = board.GetBox(xy)->node().worldPosition();
        const float dx = (px / size - 0.5f) * 0.94f * board.eachBoxObjectLengthX;
        const float dz = -(py / size - 0.5f) * 0.94f * board.eachBoxObjectLengthZ;  // the top is the far edge
        return camera().worldToScreen({centre.x + dx, 0, centre.z + dz});
    }
    // The screen point at a share of a line's length, from its left or far end.
    eng::Vec2 LinePoint(XY xy, LineSide side, float share) {
        BoardManager& board = f.board();
        const LineView& view = *f.view().DisplayedLineView(xy, side);
        const eng::Vec3 mid = view.line->node().worldPosition();
        const float along =
            (share - 0.5f) * (view.vertical ? board.eachBoxObjectLengthZ : board.eachBoxObjectLengthX);
        return camera().worldToScreen(view.vertical ? eng::Vec3{mid.x, 0, mid.z - along}
                                                    : eng::Vec3{mid.x + along, 0, mid.z});
    }
    const Line& LineAt(XY xy, LineSide side) { return *f.view().DisplayedLineView(xy, side)->line; }
    eng::Color Tile() { return PictureColourAt(f.view().tilePicture, kPlainFloorX, kPlainFloorY); }
    Frame Draw() {
        f.DrawFrame();
        if (const char* dir = std::getenv("DC_SCREENSHOT_DIR")) {
            f.sdl()->saveScreenshot(std::string(dir) + "/board-colours-arena" + std::to_string(arena_) +
                                    ".png");
        }
        return Frame(f.sdl()->capture());
    }

private:
    eng::Camera& camera() { return *f.view().camera; }
    int arena_;
};

}  // namespace

TEST(BoardColoursDrawn, LinesAndClosedBoxesOfBothSidesShowTheirColoursAndShapesOnEveryArena) {
    for (int arena = 0; arena < ThemeManager::kThemeCount; ++arena) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        DrawnBoard b(arena);
        ASSERT_TRUE(b.f.WaitForHumanTurn(40));
        BoardManager& board = b.f.board();
        const int maxX = board.boardWidth - 1, maxY = board.boardHeight - 1;
        const XY oneBox(0, maxY), twoBox(maxX, maxY);
        b.Close(oneBox, kOne);
        b.Close(twoBox, kTwo);
        b.f.harness().advance(2);  // the sparks of the lines and the soldiers' landing are over
        ASSERT_EQ(board.GetBox(oneBox)->closedBy, kOne);
        ASSERT_EQ(board.GetBox(twoBox)->closedBy, kTwo);
        ASSERT_EQ(b.LineAt(oneBox, LineSide::Bottom).drawnBy, kOne);
        ASSERT_EQ(b.LineAt(twoBox, LineSide::Right).drawnBy, kTwo);
        // The figures were worked out for the colours the match really uses.
        ASSERT_EQ(b.f.gameplay().GetPlayerColor(kOne), BoardPalette::Standard(kOne));
        ASSERT_EQ(b.f.gameplay().GetPlayerColor(kTwo), BoardPalette::Standard(kTwo));
        ASSERT_EQ(board.lastLineColorPlayerTwo, BoardPalette::LastLine(kTwo));
        const Frame frame = b.Draw();

        // Lines are opaque: the middle of each shows its colour.
        const eng::Color oneLine = frame.At(b.LinePoint(oneBox, LineSide::Bottom, 0.5f));
        const eng::Color twoLine = frame.At(b.LinePoint(twoBox, LineSide::Right, 0.5f));
        EXPECT_LE(Gap(oneLine, BoardPalette::Standard(kOne)), 3) << oneLine.toHex();
        EXPECT_LE(Gap(twoLine, b.LineAt(twoBox, LineSide::Right).meshColor), 3) << twoLine.toHex();
        // A closed box: its closer's colour at half strength over the arena's tile.
        const eng::Color tile = b.Tile();
        const eng::Color oneFloor = frame.At(b.FloorPoint(oneBox, kPlainFloorX, kPlainFloorY));
        const eng::Color twoFloor = frame.At(b.FloorPoint(twoBox, kPlainFloorX, kPlainFloorY));
        const float alpha = BoardPalette::kClosedBoxAlpha;
        EXPECT_LE(Gap(oneFloor, BlendedOver(tile, BoardPalette::Standard(kOne), alpha)), 3)
            << oneFloor.toHex();
        EXPECT_LE(Gap(twoFloor, BlendedOver(tile, BoardPalette::Standard(kTwo), alpha)), 3)
            << twoFloor.toHex();
        for (eng::Vision vision : eng::ColorVision::kAll) {
            EXPECT_GE(eng::ColorVision::difference(oneLine, twoLine, vision), 20)
                << eng::ColorVision::name(vision);
            EXPECT_GE(eng::ColorVision::difference(oneFloor, twoFloor, vision), 20)
                << eng::ColorVision::name(vision);
        }

        // Shapes: along the middle of a line (clear of the dots at its ends), player two's shows two gaps
        // of another colour, player one's none.
        auto gapsAlong = [&](XY xy, LineSide side, const eng::Color& colour) {
            return Stretches(b.LinePoint(xy, side, 0.2f), b.LinePoint(xy, side, 0.8f), frame,
                             [&](const eng::Color& c) { return Gap(c, colour) > 40; });
        };
        EXPECT_EQ(gapsAlong(oneBox, LineSide::Bottom, oneLine), 0);
        EXPECT_EQ(gapsAlong(twoBox, LineSide::Bottom, b.LineAt(twoBox, LineSide::Bottom).meshColor), 2);
        EXPECT_EQ(gapsAlong(twoBox, LineSide::Right, twoLine), 2) << "a line running up the screen too";
        // Across the lower part of a closed box (below its soldier): player two's stripes come and go, player
        // one's floor is plain inside its frame, which is brighter than the floor.
        auto stripesAcross = [&](XY xy, const eng::Color& floor) {
            const float threshold = Brightness(floor) + 0.2f;
            return Stretches(b.FloorPoint(xy, 22, 104), b.FloorPoint(xy, 106, 104), frame,
                             [&](const eng::Color& c) { return Brightness(c) > threshold; });
        };
        EXPECT_GE(stripesAcross(twoBox, twoFloor), 3);
        EXPECT_EQ(stripesAcross(oneBox, oneFloor), 0);
        EXPECT_GT(Brightness(frame.At(b.FloorPoint(oneBox, 16, 104))), Brightness(oneFloor) + 0.6f);
    }
}

}  // namespace dc::test
