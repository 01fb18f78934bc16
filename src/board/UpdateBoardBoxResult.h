// The outcome of applying one line to a side-count matrix.
#pragma once

#include "board/BoardMatrix.h"

struct UpdateBoardBoxResult {
    BoardMatrix resultBoardBox;  // a new matrix; the one given is never changed
    bool gotExtraMove = false;   // the line closed at least one box
};
