// The side-count matrix of a board: for every box (x, y) the number of its sides that are filled.
// Look-ahead copies it once per tried line, so it is a single flat block of ints.
#pragma once

#include <cstddef>
#include <vector>

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"

class BoardMatrix {
public:
    BoardMatrix() = default;
    // A width x height matrix of zeros.
    BoardMatrix(int width, int height);

    // Length in the first (column) and second (row) dimension.
    int GetLength0() const { return width_; }
    int GetLength1() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Unchecked access; callers stay inside 0..width-1, 0..height-1.
    int& At(int x, int y) { return counts_[static_cast<std::size_t>(x * height_ + y)]; }
    int At(int x, int y) const { return counts_[static_cast<std::size_t>(x * height_ + y)]; }
    int& At(const XY& xy) { return At(xy.x, xy.y); }
    int At(const XY& xy) const { return At(xy.x, xy.y); }

    // The counts in column order (x outer, y inner): entry x * height + y.
    const int* Data() const { return counts_.data(); }
    int Size() const { return width_ * height_; }

    bool operator==(const BoardMatrix&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<int> counts_;
};
