// The exact endgame search.
#include "board/EndgameSolver.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// Values a board for the side to move by searching sets of free lines, each set held as one 64-bit
// mask. Solve renumbers the free lines through Prepare, then Negamax recurses on masks, asking the
// small helpers about boxes instead of copying a board. The table, generation, node count and
// abort flag are members shared by the whole recursion, so a solver can run one Solve at a time.
// Local numbers hold only until the next Prepare, which is why Solve maps the best one back.
constexpr int kInfinity = 1000;

uint64_t Bit(int line) {
    // `line` must be 0..63, since shifting a 64-bit value by 64 is undefined.
    return uint64_t{1} << line;
}

// The key spreads the line set over the table; the full set is kept in the entry to tell positions apart.
uint64_t Mix(uint64_t x) {
    // The shifts fold high bits into the low ones, which are all the table index keeps.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

}  // namespace

EndgameSolver::EndgameSolver(int tableBits)
    : table_(size_t{1} << tableBits), tableMask_((uint64_t{1} << tableBits) - 1) {}

void EndgameSolver::Prepare(const LineBoard& board) {
    globalLine_.clear();
    boxMask_.clear();
    lineBoxes_.clear();
    // -1 marks a drawn line, which keeps it out of the box masks below.
    std::vector<int> localOfLine(static_cast<size_t>(board.LineCount()), -1);
    for (int line = 0; line < board.LineCount(); ++line) {
        if (!board.IsDrawn(line)) {
            localOfLine[static_cast<size_t>(line)] = static_cast<int>(globalLine_.size());
            globalLine_.push_back(line);
            lineBoxes_.push_back({-1, -1});
        }
    }
    for (int box = 0; box < board.BoxCount(); ++box) {
        // A closed box has no free line, so no local line needs to refer to it.
        if (board.Count(box) == 4) {
            continue;
        }
        int localBox = static_cast<int>(boxMask_.size());
        uint64_t mask = 0;
        for (int line : board.LinesOf(box)) {
            int local = localOfLine[static_cast<size_t>(line)];
            if (local >= 0) {
                mask |= Bit(local);
                // The first box met takes slot 0 and the second slot 1; an edge line keeps -1 in
                // slot 1.
                std::array<int, 2>& boxes = lineBoxes_[static_cast<size_t>(local)];
                (boxes[0] < 0 ? boxes[0] : boxes[1]) = localBox;
            }
        }
        boxMask_.push_back(mask);
    }
}

EndgameSolver::Result EndgameSolver::Solve(const LineBoard& board, long nodeBudget) {
    Result result;
    if (board.FreeLines() > kMaxLines) {
        return result;
    }
    Prepare(board);
    if (globalLine_.empty()) {
        result.solved = true;
        return result;
    }
    // Local numbers change with each Prepare, so an equal mask from an earlier Solve may mean
    // another position. A new generation makes those entries stale without clearing the table.
    ++generation_;
    nodes_ = 0;
    budget_ = nodeBudget;
    aborted_ = false;
    // One bit per local line: 3 lines give 8 - 1 = 0b111. With 64 lines Bit would shift too far,
    // hence the separate case.
    uint64_t all = globalLine_.size() == 64 ? ~uint64_t{0} : Bit(static_cast<int>(globalLine_.size())) - 1;
    int best = -1;
    int value = Negamax(all, -kInfinity, kInfinity, &best);
    result.nodes = nodes_;
    if (aborted_ || best < 0) {
        return result;
    }
    result.solved = true;
    result.value = value;
    result.line = globalLine_[static_cast<size_t>(best)];
    return result;
}

int EndgameSolver::FreeOf(int box, uint64_t free) const {
    return std::popcount(boxMask_[static_cast<size_t>(box)] & free);
}

// Expects `line` to be in `free`: only then does a count of 1 mean that this line is the box's
// last one.
int EndgameSolver::Closes(int line, uint64_t free) const {
    int closed = 0;
    for (int box : lineBoxes_[static_cast<size_t>(line)]) {
        closed += box >= 0 && FreeOf(box, free) == 1 ? 1 : 0;
    }
    return closed;
}

bool EndgameSolver::Offers(int line, uint64_t free) const {
    for (int box : lineBoxes_[static_cast<size_t>(line)]) {
        if (box >= 0 && FreeOf(box, free) == 2) {
            return true;
        }
    }
    return false;
}

int EndgameSolver::SafeCapture(uint64_t free) const {
    for (uint64_t rest = free; rest != 0; rest &= rest - 1) {
        int line = std::countr_zero(rest);
        const std::array<int, 2>& boxes = lineBoxes_[static_cast<size_t>(line)];
        bool closesOne = false;
        bool offersOther = false;
        for (int box : boxes) {
            if (box < 0) {
                continue;
            }
            int freeLines = FreeOf(box, free);
            closesOne = closesOne || freeLines == 1;
            offersOther = offersOther || freeLines == 2;
        }
        // Free counts of 1 and 3, or 1 and 1, qualify; 1 and 2 do not, as the second box would be
        // left one line from closing.
        if (closesOne && !offersOther) {
            return line;
        }
    }
    return -1;
}

// Returns future boxes for the side to move minus the other side's, leaving out boxes already
// closed. The result may lie outside alpha..beta, and is then only a bound.
int EndgameSolver::Negamax(uint64_t free, int alpha, int beta, int* bestOut) {
    if (free == 0) {
        return 0;
    }
    // Finished positions return above and are not counted. Once the flag is set every caller
    // unwinds, so the 0 is never used as a value.
    if (++nodes_ > budget_) {
        aborted_ = true;
        return 0;
    }
    Entry& entry = table_[Mix(free) & tableMask_];
    int ttBest = -1;
    // Different sets can share a slot, so the full key must match as well as the generation.
    if (entry.generation == generation_ && entry.key == free) {
        if (entry.lower == entry.upper || entry.lower >= beta || entry.upper <= alpha) {
            if (bestOut != nullptr) {
                *bestOut = entry.best;
            }
            return entry.lower >= beta ? entry.lower : entry.upper <= alpha ? entry.upper : entry.lower;
        }
        // The stored bounds could not settle the position, but they still narrow the window.
        alpha = std::max(alpha, static_cast<int>(entry.lower));
        beta = std::min(beta, static_cast<int>(entry.upper));
        ttBest = entry.best;
    }
    const int alphaIn = alpha, betaIn = beta;

    // Move order: the remembered best, captures, lines that give nothing away, then the offers.
    std::array<uint8_t, kMaxLines> moves{};
    int count = 0;
    int forced = SafeCapture(free);
    if (forced >= 0) {
        moves[static_cast<size_t>(count++)] = static_cast<uint8_t>(forced);
    } else {
        std::array<uint8_t, kMaxLines> offers{};
        int offerCount = 0;
        if (ttBest >= 0 && (free & Bit(ttBest)) != 0) {
            moves[static_cast<size_t>(count++)] = static_cast<uint8_t>(ttBest);
        }
        // Pass 0 collects captures, pass 1 the rest, with offers held back to the end. Strong
        // moves first raise alpha early and cut more of the tree.
        for (int pass = 0; pass < 2; ++pass) {
            for (uint64_t rest = free; rest != 0; rest &= rest - 1) {
                int line = std::countr_zero(rest);
                if (line == ttBest) {
                    continue;
                }
                bool capture = Closes(line, free) > 0;
                if (pass == 0 && capture) {
                    moves[static_cast<size_t>(count++)] = static_cast<uint8_t>(line);
                } else if (pass == 1 && !capture) {
                    if (Offers(line, free)) {
                        offers[static_cast<size_t>(offerCount++)] = static_cast<uint8_t>(line);
                    } else {
                        moves[static_cast<size_t>(count++)] = static_cast<uint8_t>(line);
                    }
                }
            }
        }
        for (int i = 0; i < offerCount; ++i) {
            moves[static_cast<size_t>(count++)] = offers[static_cast<size_t>(i)];
        }
    }

    int bestValue = -kInfinity;
    int bestLine = moves[0];
    for (int i = 0; i < count; ++i) {
        int line = moves[static_cast<size_t>(i)];
        uint64_t next = free & ~Bit(line);
        int closed = Closes(line, free);
        // Closing a box keeps the turn, so the sign stays and the window shifts by the boxes won:
        // with window 2..5 and one box closed, the child gets 1..4, and its 3 counts as 4 here.
        // Otherwise the turn passes, and both value and window are negated.
        int value = closed > 0 ? closed + Negamax(next, alpha - closed, beta - closed, nullptr)
                               : -Negamax(next, -beta, -alpha, nullptr);
        // Leaving before the store below keeps unfinished values out of the table.
        if (aborted_) {
            return 0;
        }
        if (value > bestValue) {
            bestValue = value;
            bestLine = line;
        }
        alpha = std::max(alpha, value);
        if (alpha >= beta) {
            break;
        }
    }
    // A value at or below the window is only an upper bound; at or above it only a lower bound.
    Entry& slot = table_[Mix(free) & tableMask_];
    // The recursion may have put another position in this slot, so every field is written anew.
    slot.key = free;
    slot.generation = generation_;
    slot.lower = static_cast<int8_t>(bestValue > alphaIn ? bestValue : -kMaxLines);
    slot.upper = static_cast<int8_t>(bestValue < betaIn ? bestValue : kMaxLines);
    if (bestValue > alphaIn && bestValue < betaIn) {
        slot.lower = slot.upper = static_cast<int8_t>(bestValue);
    }
    slot.best = static_cast<uint8_t>(bestLine);
    if (bestOut != nullptr) {
        *bestOut = bestLine;
    }
    return bestValue;
}
