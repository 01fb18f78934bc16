// One sacrifice evaluated by the computer opponent's look-ahead.
#pragma once

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"

struct VirtualSearchResult {
    int howManyWillBeGain = 0;  // boxes the opponent can then take in a row (rescaled 0..100 when choosing)
    XY xy;
    LineSide lineSide = LineSide::Top;
};
