// Chains, loops, the long-chain fight and keeping control.
#include "board/ChainAnalysis.h"

#include <algorithm>

namespace {

// The line of `box` that leads nowhere inside the open boxes' graph: to the edge.
bool LeadsOut(const LineBoard& board, int line, int box) {
    return board.Across(line, box) == LineBoard::kNoBox;
}

}  // namespace

// Flood-fills from each unvisited open box across undrawn lines, so each open box lands in exactly
// one piece. Both lists are sorted at the end because OpenerValue compares neighbours to skip
// equal pieces and uses the lists as its key.
ChainAnalysis::Pieces ChainAnalysis::Decompose(const LineBoard& board) {
    Pieces pieces;
    std::vector<char> seen(static_cast<size_t>(board.BoxCount()), 0);
    std::vector<int> stack;
    for (int start = 0; start < board.BoxCount(); ++start) {
        if (seen[static_cast<size_t>(start)] || board.Count(start) == 4) {
            continue;
        }
        int boxes = 0, outs = 0;
        // A piece is a loop only if this stays true and `outs` stays 0. Four boxes in a ring, each
        // with two drawn sides, give a loop of 4; free one outer line and the same boxes count as
        // a chain of 4.
        bool plain = true;  // every box has exactly two free lines
        stack.assign(1, start);
        // Boxes are marked when pushed, not when popped, so a box reachable by two free lines is
        // not counted twice.
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            int box = stack.back();
            stack.pop_back();
            ++boxes;
            plain = plain && board.Count(box) == 2;
            for (int line : board.LinesOf(box)) {
                if (board.IsDrawn(line)) {
                    continue;
                }
                if (LeadsOut(board, line, box)) {
                    ++outs;
                    continue;
                }
                int next = board.Across(line, box);
                if (!seen[static_cast<size_t>(next)]) {
                    seen[static_cast<size_t>(next)] = 1;
                    stack.push_back(next);
                }
            }
        }
        (plain && outs == 0 ? pieces.loops : pieces.chains).push_back(boxes);
    }
    std::sort(pieces.chains.begin(), pieces.chains.end());
    std::sort(pieces.loops.begin(), pieces.loops.end());
    return pieces;
}

// Tries opening each distinct piece, values the remainder by recursion and keeps the best result
// for the opener. Both lists must be ascending.
int ChainAnalysis::OpenerValue(const Pieces& pieces) {
    if (pieces.chains.empty() && pieces.loops.empty()) {
        return 0;
    }
    std::vector<int> key = pieces.chains;
    // The -1 separates chains from loops, as no box count is negative: one chain of 4 gives {4,
    // -1}, one loop of 4 gives {-1, 4}.
    key.push_back(-1);
    key.insert(key.end(), pieces.loops.begin(), pieces.loops.end());
    if (auto it = remembered_.find(key); it != remembered_.end()) {
        return it->second;
    }
    int best = -1000;
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<int>& list = kind == 0 ? pieces.chains : pieces.loops;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0 && list[i] == list[i - 1]) {
                continue;  // the same piece again
            }
            Pieces rest = pieces;
            std::vector<int>& restList = kind == 0 ? rest.chains : rest.loops;
            // Erasing keeps the list ascending, as the recursive call needs.
            restList.erase(restList.begin() + static_cast<long>(i));
            const int n = list[i];
            const int after = OpenerValue(rest);
            // The taker takes all and opens next, or keeps control at the cost of 2 (a loop's 4) boxes.
            int taker = n + after;
            // Keeping control takes n - 2 boxes, gives 2 and makes the other side open again: (n -
            // 2) - 2 - after. For chains 3 and 3, `after` is -3, so taking all is worth 0 and
            // declining 2; the opener's value is -2.
            if (kind == 0 && n >= 3) {
                taker = std::max(taker, n - 4 - after);
            } else if (kind == 1 && n >= 4) {
                taker = std::max(taker, n - 8 - after);
            }
            best = std::max(best, -taker);
        }
    }
    remembered_.emplace(std::move(key), best);
    return best;
}

// Works on a copy, so the caller's board is untouched. Boxes that can already be taken must be
// gone before the call.
int ChainAnalysis::Estimate(const LineBoard& board) {
    LineBoard played = board;
    int safeLines = 0;
    for (int line = 0; line < played.LineCount(); ++line) {
        // Safety is asked of the board as played so far, since an earlier line in this loop can
        // make a later one unsafe.
        if (!played.IsDrawn(line) && played.IsSafe(line)) {
            played.Draw(line);
            ++safeLines;
        }
    }
    int opener = OpenerValue(Decompose(played));
    // After an even number of safe lines the side to move must open; after an odd number the other
    // side must, so the sign flips. Three safe lines and one chain of 3 give +3.
    return safeLines % 2 == 0 ? opener : -opener;
}

// Follows each box with three sides along its last free line. `boxes` and `lines` stay parallel:
// lines[i] is the line that completes boxes[i] once the earlier ones are taken.
std::vector<ChainAnalysis::Run> ChainAnalysis::Runs(const LineBoard& board) {
    std::vector<Run> runs;
    std::vector<char> seen(static_cast<size_t>(board.BoxCount()), 0);
    for (int start = 0; start < board.BoxCount(); ++start) {
        if (seen[static_cast<size_t>(start)] || board.Count(start) != 3) {
            continue;
        }
        Run run;
        int box = start;
        int line = board.LastFreeLine(box);
        seen[static_cast<size_t>(box)] = 1;
        run.boxes.push_back(box);
        run.lines.push_back(line);
        while (true) {
            int next = board.Across(line, box);
            if (next == LineBoard::kNoBox || board.Count(next) <= 1) {
                run.toEdge = true;  // out of the board, or into a box that stays open
                break;
            }
            if (board.Count(next) == 3 || seen[static_cast<size_t>(next)]) {
                // The same line takes this box too: two runs meet, as in an opened loop.
                if (!seen[static_cast<size_t>(next)]) {
                    // One line closes both boxes, so it is stored twice. An opened loop of boxes
                    // A, B, C, D yields the lines AB, BC, CD, CD.
                    seen[static_cast<size_t>(next)] = 1;
                    run.boxes.push_back(next);
                    run.lines.push_back(line);
                }
                run.loop = true;
                break;
            }
            seen[static_cast<size_t>(next)] = 1;
            // Taking the previous box fills one of this box's two free lines; the other one
            // carries the run on. `line` and `box` must advance together, because Across reads
            // them as a pair.
            line = board.OtherFreeLine(next, line);
            box = next;
            run.boxes.push_back(box);
            run.lines.push_back(line);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

// Plays out taking everything on a copy, then compares that with declining the end of each run
// that is long enough.
ChainAnalysis::CaptureChoice ChainAnalysis::ChooseCaptures(const LineBoard& board) {
    CaptureChoice choice;
    choice.runs = Runs(board);
    LineBoard after = board;
    int taken = 0;
    for (const Run& run : choice.runs) {
        for (int line : run.lines) {
            // Skips the repeated last line of a run that ended where two boxes meet.
            if (!after.IsDrawn(line)) {
                taken += after.Draw(line);
            }
        }
    }
    // Taking may leave more to take where runs met boxes outside them; the estimate takes those too.
    while (true) {
        int more = -1;
        for (int box = 0; box < after.BoxCount() && more < 0; ++box) {
            more = after.Count(box) == 3 ? after.LastFreeLine(box) : -1;
        }
        if (more < 0) {
            break;
        }
        taken += after.Draw(more);
    }
    const int rest = Estimate(after);
    choice.value = taken + rest;
    for (size_t i = 0; i < choice.runs.size(); ++i) {
        const Run& run = choice.runs[i];
        const int size = static_cast<int>(run.boxes.size());
        const int kept = run.toEdge && size >= 2 ? 2 : run.loop && size >= 4 ? 4 : 0;
        if (kept == 0) {
            continue;
        }
        // Declining scores (taken - kept) - kept and hands the next opening to the other side, so
        // `rest` changes sign. With 5 taken, 2 kept and rest -6, taking all gives -1 and declining
        // gives 7.
        const int declined = taken - 2 * kept - rest;
        // Strictly greater, so a tie goes to taking all, or to the earlier run.
        if (declined > choice.value) {
            choice.value = declined;
            choice.decline = true;
            choice.keep = static_cast<int>(i);
        }
    }
    return choice;
}

int ChainAnalysis::LineFor(const CaptureChoice& choice) {
    if (choice.runs.empty()) {
        return -1;
    }
    if (!choice.decline) {
        return choice.runs.front().lines.front();
    }
    // The other runs are emptied first; the declining line is drawn only when the kept run is the
    // last one left.
    for (size_t i = 0; i < choice.runs.size(); ++i) {
        if (static_cast<int>(i) != choice.keep) {
            return choice.runs[i].lines.front();
        }
    }
    const Run& kept = choice.runs[static_cast<size_t>(choice.keep)];
    // At exactly this size lines[1] is the declining line. In a chain's last two it is the far
    // line, leaving both boxes to one stroke; in a loop's last four it is the middle line, leaving
    // two such pairs. A chain run of 5 is still taken from the front.
    const size_t end = kept.toEdge ? 2 : 4;
    // Past the end that is declined, take; at it, draw the line that leaves it as boxes for the other side.
    return kept.boxes.size() > end ? kept.lines.front() : kept.lines[1];
}
