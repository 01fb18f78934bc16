// Chains and loops: how a board that is past its safe lines falls apart into the pieces one side must
// hand to the other, what the side that hands them out can still get (the long-chain fight), and how
// the side that takes boxes keeps control by declining the last two of a chain or four of a loop.
#pragma once

#include <map>
#include <vector>

#include "board/LineBoard.h"

class ChainAnalysis {
public:
    // The open boxes joined by free lines. A chain runs between two free lines that lead out of the piece;
    // a loop closes on itself; anything with a box of three or more free lines (a junction) is complex and
    // counted as a chain of its boxes.
    struct Pieces {
        std::vector<int> chains;  // box counts, ascending
        std::vector<int> loops;
    };
    static Pieces Decompose(const LineBoard& board);

    // Boxes the side that must open a piece gets minus what the other side gets, when both play the pieces
    // as chains and loops: the taker either takes all and opens the next, or keeps control by leaving the
    // last two of a chain (four of a loop). Remembered per set of pieces.
    int OpenerValue(const Pieces& pieces);

    // The value for the side to move of a board with no box to take: both sides play the lines that give
    // nothing away (counted by drawing them greedily in line order), then the side left to move opens.
    int Estimate(const LineBoard& board);

    // The boxes that can be taken now, as runs: from a box with three sides through boxes with two.
    struct Run {
        std::vector<int> boxes;  // in taking order, from the box that can be taken now
        std::vector<int> lines;  // the line that takes each box
        bool toEdge = false;     // ends on a line out of the run: the last two can be declined
        bool loop = false;       // ends at another box that can be taken: an opened loop
    };
    static std::vector<Run> Runs(const LineBoard& board);

    // What the side to move does with the boxes it can take now.
    struct CaptureChoice {
        int value = 0;         // estimated value for the side to move, the boxes it takes included
        bool decline = false;  // keep control: leave the last two (four) boxes of runs[keep]
        int keep = -1;
        std::vector<Run> runs;
    };
    // Takes all and moves on, or declines the end of one run, whichever is worth more.
    CaptureChoice ChooseCaptures(const LineBoard& board);
    // The line to play now for a choice: a box outside the kept end, or the declining line.
    static int LineFor(const CaptureChoice& choice);

private:
    std::map<std::vector<int>, int> remembered_;
};
