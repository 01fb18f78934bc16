// The two sides' colours on the board and around it: blue for player one, red for player two, in
// shades that players with protanopia, deuteranopia or tritanopia tell apart on every arena's tiles
// (docs/accessibility.md). The board tells the sides apart by shape too: player two's lines are dashed,
// each side's closed boxes carry their own mark.
#pragma once

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"

class BoardPalette {
public:
    // A side's own colour: its lines (once another line is drawn), its closed boxes, its soldiers'
    // spawn effect and team marks.
    static eng::Color Standard(PlayersSide side);
    // The lighter colour of the line a side has just drawn.
    static eng::Color LastLine(PlayersSide side);
    // How much of a closed box's floor its closer's colour covers; the arena's tile shows through the rest.
    static constexpr float kClosedBoxAlpha = 0.5f;
};
