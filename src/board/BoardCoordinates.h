// Where a line lies on the board: a box coordinate and one of the box's four sides.
#pragma once

// An integer board coordinate: x is the box column (0 = leftmost), y the box row (0 = top).
struct XY {
    int x = 0;
    int y = 0;

    XY() = default;
    XY(int x_, int y_) : x(x_), y(y_) {}
    bool operator==(const XY&) const = default;
};

// The four sides of a box. Top/Bottom and Right/Left are opposite; the Top side of (x, y) is the
// Bottom side of (x, y - 1) and the Left side of (x, y) is the Right side of (x - 1, y).
enum class LineSide : int { Top = 0, Bottom = 1, Right = 2, Left = 3 };
