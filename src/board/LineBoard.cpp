// The numbered lines of a board and the side counts they give the boxes.
#include "board/LineBoard.h"

#include <cassert>

// Numbers the lines of a grid once, in the constructor, by walking the boxes and recording the
// links between boxes and lines both ways. After that Draw keeps the drawn flags, side counts and
// free-line total in step, and the queries read them. SideOf reverses LineOf.
LineBoard::LineBoard(int width, int height)
    : width_(width),
      height_(height),
      freeLines_(width * (height + 1) + height * (width + 1)),
      drawn_(static_cast<std::size_t>(freeLines_), 0),
      counts_(static_cast<std::size_t>(width * height), 0),
      lineBoxes_(static_cast<std::size_t>(freeLines_), {kNoBox, kNoBox}),
      boxLines_(static_cast<std::size_t>(width * height)) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            int box = x * height + y;
            for (LineSide side : {LineSide::Top, LineSide::Bottom, LineSide::Right, LineSide::Left}) {
                int line = LineOf(XY(x, y), side);
                boxLines_[static_cast<std::size_t>(box)][static_cast<std::size_t>(side)] = line;
                // Boxes come in ascending number, so slot 0 gets the upper or left box of a shared
                // line.
                std::array<int, 2>& boxes = lineBoxes_[static_cast<std::size_t>(line)];
                (boxes[0] == kNoBox ? boxes[0] : boxes[1]) = box;
            }
        }
    }
}

int LineBoard::LineOf(XY box, LineSide side) const {
    // On a 6 x 4 board vertical lines start at 6 * 5 = 30. Box (2, 1) has top 8, bottom 14, left
    // 39 and right 40.
    const int vertical = width_ * (height_ + 1);
    switch (side) {
        case LineSide::Top:
            return box.y * width_ + box.x;
        case LineSide::Bottom:
            return (box.y + 1) * width_ + box.x;
        case LineSide::Left:
            return vertical + box.y * (width_ + 1) + box.x;
        case LineSide::Right:
            return vertical + box.y * (width_ + 1) + box.x + 1;
    }
    return 0;
}

std::pair<XY, LineSide> LineBoard::SideOf(int line) const {
    const int vertical = width_ * (height_ + 1);
    if (line < vertical) {
        int x = line % width_, y = line / width_;
        return y < height_ ? std::pair{XY(x, y), LineSide::Top} : std::pair{XY(x, y - 1), LineSide::Bottom};
    }
    int rest = line - vertical;
    int x = rest % (width_ + 1), y = rest / (width_ + 1);
    return x < width_ ? std::pair{XY(x, y), LineSide::Left} : std::pair{XY(x - 1, y), LineSide::Right};
}

int LineBoard::Draw(int line) {
    // Drawing a line twice would count it twice in its boxes and in freeLines_.
    assert(!IsDrawn(line));
    drawn_[static_cast<std::size_t>(line)] = 1;
    --freeLines_;
    int closed = 0;
    for (int box : BoxesOf(line)) {
        if (box != kNoBox && ++counts_[static_cast<std::size_t>(box)] == 4) {
            ++closed;
        }
    }
    return closed;
}

int LineBoard::WouldClose(int line) const {
    int closed = 0;
    for (int box : BoxesOf(line)) {
        // Meaningful for a free line only: it is then the missing fourth side.
        closed += box != kNoBox && Count(box) == 3 ? 1 : 0;
    }
    return closed;
}

bool LineBoard::IsSafe(int line) const {
    for (int box : BoxesOf(line)) {
        // Two sides would become three, a box for the opponent; three would become four, a
        // capture.
        if (box != kNoBox && Count(box) >= 2) {
            return false;
        }
    }
    return true;
}

int LineBoard::LastFreeLine(int box) const {
    for (int line : LinesOf(box)) {
        if (!IsDrawn(line)) {
            return line;
        }
    }
    // Reached when all four sides are drawn.
    return -1;
}

int LineBoard::OtherFreeLine(int box, int line) const {
    for (int other : LinesOf(box)) {
        if (other != line && !IsDrawn(other)) {
            return other;
        }
    }
    return -1;
}

int LineBoard::Across(int line, int box) const {
    const std::array<int, 2>& boxes = BoxesOf(line);
    // `box` must be one of the line's boxes; any other number yields slot 0.
    return boxes[0] == box ? boxes[1] : boxes[0];
}
