// The strong computer opponent's decision: the exact endgame once few enough lines are free; before
// that the chain fight: take what is safe to take, decline the end of a chain when keeping control is
// worth more, play the lines that give nothing away so that the other side must open the long chains,
// and when everything gives boxes away, give the least.
#pragma once

#include "board/ChainAnalysis.h"
#include "board/EndgameSolver.h"
#include "board/LineBoard.h"

class ExpertPlayer {
public:
    struct Limits {
        int exactLines = 0;   // solve exactly at or below this many free lines
        long nodeBudget = 0;  // positions one exact solve may search before it gives up
    };
    // The limits that keep one decision within its time on a board of this size (see docs/freeplay.md).
    static Limits LimitsFor(int width, int height);

    // Takes the limits of each board's size from LimitsFor.
    ExpertPlayer();
    // Keeps `limits` on every board.
    explicit ExpertPlayer(Limits limits);

    // The line the side to move plays on `board` (which has a free line). Equal choices are broken
    // with the engine's random generator, so a seeded match is the same every time.
    int ChooseLine(const LineBoard& board);
    // The last ChooseLine came from a finished exact solve.
    bool LastWasExact() const { return lastWasExact_; }
    const Limits& GetLimits() const { return limits_; }

private:
    int ChooseSafeLine(const LineBoard& board);
    int ChooseOffer(const LineBoard& board);
    bool HasCapture(const LineBoard& board) const;

    Limits limits_;
    bool fixedLimits_ = false;
    int sizedWidth_ = 0;  // the board size limits_ were taken for
    int sizedHeight_ = 0;
    bool lastWasExact_ = false;
    EndgameSolver solver_;
    ChainAnalysis analysis_;
};
