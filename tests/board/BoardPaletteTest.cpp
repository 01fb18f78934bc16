// The two sides' colours stay apart for colour-blind players: for every arena's board, the lines and the
// closed boxes of player one and player two as drawn, seen with normal vision and simulated protanopia,
// deuteranopia and tritanopia, differ by a CIEDE2000 of at least 20. With DC_COLOUR_TABLE set to a file
// name, the figures are written there as a Markdown table (docs/accessibility.md).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "board/BoardPalette.h"
#include "platform/core/ColorVision.h"
#include "support/BoardColours.h"

namespace dc::test {

namespace {

constexpr double kLeastDifference = 20;
constexpr PlayersSide kOne = PlayersSide::PlayerOne, kTwo = PlayersSide::PlayerTwo;

// Two things of the board that can be on screen together, one of each side.
struct Pair {
    std::string what;
    eng::Color one, two;
};

// What can stand side by side on a board of this theme: lines in their standard colour, the line just
// drawn (in its side's lighter colour) beside the other side's lines, and closed boxes.
std::vector<Pair> PairsOn(const BoardTheme& theme) {
    using P = BoardPalette;
    const float alpha = P::kClosedBoxAlpha;
    return {
        {"lines", P::Standard(kOne), P::Standard(kTwo)},
        {"last line of player one, lines of player two", P::LastLine(kOne), P::Standard(kTwo)},
        {"lines of player one, last line of player two", P::Standard(kOne), P::LastLine(kTwo)},
        {"closed boxes", BlendedOver(theme.tile, P::Standard(kOne), alpha),
         BlendedOver(theme.tile, P::Standard(kTwo), alpha)},
    };
}

std::string Hex(const eng::Color& c) {
    return c.toHex().substr(0, 7);
}

std::string Figure(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

TEST(BoardPalette, BothSidesLinesAndClosedBoxesStayApartForEveryKindOfVisionOnEveryArena) {
    const std::vector<BoardTheme> themes = BoardThemes();
    ASSERT_EQ(themes.size(), 11u) << "ten arenas and the plain board";
    std::string table = "| board (tile) | player one / player two | colours |";
    for (eng::Vision vision : eng::ColorVision::kAll) {
        table += std::string(" ") + eng::ColorVision::name(vision) + " |";
    }
    table += "\n|---|---|---|---|---|---|---|\n";
    for (const BoardTheme& theme : themes) {
        for (const Pair& pair : PairsOn(theme)) {
            table += "| " + theme.name + " (" + Hex(theme.tile) + ") | " + pair.what + " | " + Hex(pair.one) +
                     " / " + Hex(pair.two) + " |";
            for (eng::Vision vision : eng::ColorVision::kAll) {
                const double difference = eng::ColorVision::difference(pair.one, pair.two, vision);
                EXPECT_GE(difference, kLeastDifference)
                    << theme.name << ", " << pair.what << ", " << eng::ColorVision::name(vision) << ": "
                    << Hex(pair.one) << " against " << Hex(pair.two);
                table += " " + Figure(difference) + " |";
            }
            table += "\n";
        }
    }
    if (const char* path = std::getenv("DC_COLOUR_TABLE")) {
        std::ofstream(path) << table;
    }
}

TEST(BoardPalette, EachSideKeepsItsBlueOrRedAndItsLastLineIsTheLighterShade) {
    for (PlayersSide side : {kOne, kTwo}) {
        const eng::Lab standard = eng::ColorVision::toLab(BoardPalette::Standard(side));
        const eng::Lab last = eng::ColorVision::toLab(BoardPalette::LastLine(side));
        EXPECT_GT(last.L, standard.L + 10) << ToIndex(side);
    }
    // Blue: b* far below zero; red: a* far above zero and b* above zero.
    EXPECT_LT(eng::ColorVision::toLab(BoardPalette::Standard(kOne)).b, -40);
    EXPECT_GT(eng::ColorVision::toLab(BoardPalette::Standard(kTwo)).a, 40);
    EXPECT_GT(eng::ColorVision::toLab(BoardPalette::Standard(kTwo)).b, 0);
}

TEST(BoardPalette, TheArenasTilesAreTheColoursTheirPicturesShowAndDifferFromEachOther) {
    const std::vector<BoardTheme> themes = BoardThemes();
    for (const BoardTheme& theme : themes) {
        EXPECT_EQ(theme.tile.a, 1) << theme.name << ": a tile covers its floor";
        // The plain point really is the tile's own colour: its neighbours show the same.
        for (int d : {-3, 3}) {
            EXPECT_EQ(PictureColourAt(theme.tilePicture, kPlainFloorX + d, kPlainFloorY), theme.tile)
                << theme.name;
            EXPECT_EQ(PictureColourAt(theme.tilePicture, kPlainFloorX, kPlainFloorY + d), theme.tile)
                << theme.name;
        }
    }
    EXPECT_NE(themes[0].tile, themes[4].tile) << "the meadow and the snow arena";
}

}  // namespace dc::test
