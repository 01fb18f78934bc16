// The rules of a match between two players, as the account server referees it: the board, whose turn
// it is, the extra turn after closing a box, which lines are legal, the numbering of the moves, the
// line a timed-out turn draws and the result. Free of the engine, so the server and the game share it.
#pragma once

#include <cstdint>
#include <vector>

#include "board/LineBoard.h"

struct RefereeMove {
    int seat = 0;  // 1 or 2
    int line = 0;  // as LineBoard numbers them
    bool timedOut = false;
};

class FriendMatchReferee {
public:
    static constexpr int kWidth = 6;  // the main match's board
    static constexpr int kHeight = 4;
    static constexpr int64_t kTurnMillis = 5000;

    enum class Verdict { Applied, NotYourTurn, IllegalLine, Over };

    // `firstSeat` (1 or 2) draws the first line; `seed` decides ties and the timed-out lines.
    FriendMatchReferee(int firstSeat, uint32_t seed, int width = kWidth, int height = kHeight);

    // Draws `line` for `seat` when it is that seat's turn and the line is free. Closing a box keeps
    // the turn; otherwise it passes to the other seat.
    Verdict Play(int seat, int line, bool timedOut = false);
    // The line a turn that ran out of time draws for the seat to move: a random box that is not yet
    // closed, then a random free side of it (sides in the order left, top, right, bottom), as the game
    // draws its own random line. The draw depends only on the seed and the move's number, so every
    // server draws the same line for the same move. -1 when the board is full.
    int TimedOutLine() const;

    bool Over() const { return board_.FreeLines() == 0; }
    int Turn() const { return turn_; }
    int First() const { return first_; }
    uint32_t Seed() const { return seed_; }
    int MoveCount() const { return static_cast<int>(moves_.size()); }
    const std::vector<RefereeMove>& Moves() const { return moves_; }
    const LineBoard& Board() const { return board_; }
    int Boxes(int seat) const { return boxes_[seat == 1 ? 0 : 1]; }
    // The seat with more boxes; on equal boxes seat 1 when the seed is even, seat 2 when it is odd.
    int Winner() const;

private:
    LineBoard board_;
    int first_;
    int turn_;
    uint32_t seed_;
    int boxes_[2] = {0, 0};
    std::vector<RefereeMove> moves_;
};
