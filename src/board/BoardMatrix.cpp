// The side-count matrix of a board.
#include "board/BoardMatrix.h"

BoardMatrix::BoardMatrix(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      counts_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}
