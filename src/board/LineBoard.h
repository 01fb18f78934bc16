// The board as the strong opponent sees it: every line by number, whether it is drawn, and for every
// box how many of its sides are drawn. Free of the engine, so searches copy it cheaply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/BoardCoordinates.h"

// Lines are numbered horizontal first: the top side of box (x, y) is y * W + x (y = H the bottom edge),
// then vertical: the left side of box (x, y) is W * (H + 1) + y * (W + 1) + x (x = W the right edge).
// Boxes are numbered in column order, x * H + y, as in BoardMatrix.
class LineBoard {
public:
    static constexpr int kNoBox = -1;

    LineBoard() = default;
    LineBoard(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int LineCount() const { return static_cast<int>(drawn_.size()); }
    int BoxCount() const { return width_ * height_; }

    int LineOf(XY box, LineSide side) const;
    // A box and side that name the line: the box below or right of it, the edge box on the last row/column.
    std::pair<XY, LineSide> SideOf(int line) const;
    XY BoxXY(int box) const { return XY(box / height_, box % height_); }
    // The one or two boxes of a line (kNoBox for the missing one of an edge line).
    const std::array<int, 2>& BoxesOf(int line) const { return lineBoxes_[static_cast<std::size_t>(line)]; }
    const std::array<int, 4>& LinesOf(int box) const { return boxLines_[static_cast<std::size_t>(box)]; }

    bool IsDrawn(int line) const { return drawn_[static_cast<std::size_t>(line)] != 0; }
    int Count(int box) const { return counts_[static_cast<std::size_t>(box)]; }
    int FreeLines() const { return freeLines_; }

    // Draws a free line; returns the number of boxes it closes (0, 1 or 2).
    int Draw(int line);
    // The boxes `line` would close if drawn now.
    int WouldClose(int line) const;
    // Drawing `line` closes nothing and leaves no box with three sides: it gives nothing away.
    bool IsSafe(int line) const;
    // The free line of a box with three sides.
    int LastFreeLine(int box) const;
    // The other free line of a box with two sides, not `line`.
    int OtherFreeLine(int box, int line) const;
    // The box across `line` from `box` (kNoBox at the edge).
    int Across(int line, int box) const;

private:
    int width_ = 0;
    int height_ = 0;
    int freeLines_ = 0;
    std::vector<uint8_t> drawn_;
    std::vector<uint8_t> counts_;
    std::vector<std::array<int, 2>> lineBoxes_;
    std::vector<std::array<int, 4>> boxLines_;  // indexed by LineSide
};
