// The exact endgame: a negamax search with alpha-beta over the free lines of a board, remembering the
// positions it has valued in a transposition table keyed by the set of lines still free.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/LineBoard.h"

class EndgameSolver {
public:
    // Up to this many free lines fit the search's line sets.
    static constexpr int kMaxLines = 64;

    // `tableBits`: the transposition table holds 2^tableBits entries of 16 bytes, allocated once.
    explicit EndgameSolver(int tableBits = 19);

    struct Result {
        bool solved = false;  // false: more free lines than kMaxLines, or the node budget ran out
        int value = 0;        // boxes the side to move gets minus the boxes the other side gets, from now on
        int line = -1;        // a line of the board that reaches `value`
        long nodes = 0;       // positions searched
    };
    // Values the board for the side to move and names a best line. Searches at most `nodeBudget` positions.
    Result Solve(const LineBoard& board, long nodeBudget);

private:
    struct Entry {
        uint64_t key = 0;
        uint32_t generation = 0;
        int8_t lower = 0;
        int8_t upper = 0;
        uint8_t best = 0xff;  // local line
        uint8_t pad = 0;
    };

    void Prepare(const LineBoard& board);
    int Negamax(uint64_t free, int alpha, int beta, int* bestOut);
    int FreeOf(int box, uint64_t free) const;
    // A line that closes a box without offering the box across it: taking it is never worse than
    // anything else, so it is the only move searched. -1 when there is none.
    int SafeCapture(uint64_t free) const;
    int Closes(int line, uint64_t free) const;
    bool Offers(int line, uint64_t free) const;  // leaves a box with one free line

    std::vector<Entry> table_;
    uint64_t tableMask_ = 0;
    uint32_t generation_ = 0;
    long nodes_ = 0;
    long budget_ = 0;
    bool aborted_ = false;

    // The position of one Solve, in local numbers: free lines 0..n-1, the open boxes' line sets.
    std::vector<int> globalLine_;
    std::vector<uint64_t> boxMask_;
    std::vector<std::array<int, 2>> lineBoxes_;  // local boxes of a local line, -1 for none
};
