// What the board draws for each side, as the colour-vision figures see it: a line wears its own colour
// (lines are opaque), a closed box lays its closer's colour over its arena's tile at the box's alpha.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace dc::test {

// A point of a box's floor (in the 128-pixel floor pictures) where the tile, the closed box's floor and
// both sides' marks are all plain: clear of the shading, the grass tufts, the frame and the stripes, and
// below the feet of the box's soldier.
constexpr int kPlainFloorX = 40, kPlainFloorY = 100;
constexpr int kFloorPictureSize = 128;

struct BoardTheme {
    std::string name;         // "Arena3", or "no arena" for the plain board
    std::string tilePicture;  // the floor of its boxes
    eng::Color tile;          // that picture at the plain point
};

// Every arena theme of the match scene, then the plain board's tile.
std::vector<BoardTheme> BoardThemes();

// A pixel of a picture under assets/art rasterised at its own size; throws std::runtime_error naming
// the picture when it does not load.
eng::Color PictureColourAt(const std::string& picture, int x, int y);

// `over` laid at `alpha` on `under`, as the renderer blends: per channel, in sRGB, rounded to bytes.
eng::Color BlendedOver(const eng::Color& under, const eng::Color& over, float alpha);

}  // namespace dc::test
