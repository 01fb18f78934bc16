// The board's cursor for play without a pointer: the arrows or the D-pad step over the lines and the
// hover marker shows the line under it; Enter or the A button draws it as a tap on it would, so every
// rule of the turn holds. Rows of lines run from the top: horizontal lines, then the vertical lines
// below them, and so on; left and right step along a row, up and down to the next row at the nearest
// free line (from a horizontal line to the vertical one at its left dot, and back). Drawn lines are
// stepped over. The mouse or a finger hides it again.
#pragma once

#include "board/BoardCoordinates.h"
#include "board/BoardMatrix.h"
#include "data/PlayersSide.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"

class BoardManager;
class Line;

class BoardCursor : public eng::Cloneable<BoardCursor> {
public:
    void update() override;

    // The cursor's line as the box and side a tap would report; false before the keys were used.
    bool active() const { return active_; }
    XY box() const;
    LineSide side() const;

private:
    void step(BoardManager& board, eng::Nav step);
    void showMarker(BoardManager& board);
    bool free(const BoardManager& board, int row, int position) const;
    int positionsIn(int row) const;
    float across(int row, int position) const;
    void placeInMiddle(const BoardManager& board);
    bool snapToFree(const BoardManager& board);
    Line* line(BoardManager& board) const;

    bool active_ = false;
    int width_ = 0, height_ = 0;  // boxes
    int row_ = 0, position_ = 0;  // even rows: horizontal lines; odd rows: vertical lines
};
