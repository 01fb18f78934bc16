// The strong computer opponent's decision.
#include "board/ExpertPlayer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Random.h"

namespace {

// Picks uniformly among the lines with the best score.
int PickBest(const std::vector<int>& lines, const std::vector<int>& scores) {
    int best = scores.front();
    for (int score : scores) {
        best = std::max(best, score);
    }
    std::vector<int> top;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (scores[i] == best) {
            top.push_back(lines[i]);
        }
    }
    return top[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(top.size())))];
}

}  // namespace

ExpertPlayer::Limits ExpertPlayer::LimitsFor(int width, int height) {
    // A solve is tried from this many free lines on; it succeeds once the lines that give nothing away
    // are few, which on a small board comes later in the game. The node budgets end a solve that would
    // not finish within about 35 ms (up to 5 x 5) and 150 ms (larger boards) on one desktop core.
    const int boxes = width * height;
    const int exactLines = boxes <= 25 ? std::max(24, boxes + 9) : std::min(52, boxes + 11);
    const long nodeBudget = boxes <= 25 ? 160'000 : 600'000;
    return {exactLines, nodeBudget};
}

ExpertPlayer::ExpertPlayer() = default;

ExpertPlayer::ExpertPlayer(Limits limits) : limits_(limits), fixedLimits_(true) {}

bool ExpertPlayer::HasCapture(const LineBoard& board) const {
    for (int box = 0; box < board.BoxCount(); ++box) {
        if (board.Count(box) == 3) {
            return true;
        }
    }
    return false;
}

int ExpertPlayer::ChooseLine(const LineBoard& board) {
    if (!fixedLimits_ && (board.Width() != sizedWidth_ || board.Height() != sizedHeight_)) {
        limits_ = LimitsFor(board.Width(), board.Height());
        sizedWidth_ = board.Width();
        sizedHeight_ = board.Height();
    }
    lastWasExact_ = false;
    if (board.FreeLines() <= limits_.exactLines) {
        EndgameSolver::Result result = solver_.Solve(board, limits_.nodeBudget);
        if (result.solved) {
            lastWasExact_ = true;
            return result.line;
        }
    }
    if (HasCapture(board)) {
        return ChainAnalysis::LineFor(analysis_.ChooseCaptures(board));
    }
    int safe = ChooseSafeLine(board);
    return safe >= 0 ? safe : ChooseOffer(board);
}

int ExpertPlayer::ChooseSafeLine(const LineBoard& board) {
    // Each line that gives nothing away, valued by who is left to open the chains after it.
    std::vector<int> lines, scores;
    for (int line = 0; line < board.LineCount(); ++line) {
        if (board.IsDrawn(line) || !board.IsSafe(line)) {
            continue;
        }
        LineBoard after = board;
        after.Draw(line);
        lines.push_back(line);
        scores.push_back(-analysis_.Estimate(after));
    }
    return lines.empty() ? -1 : PickBest(lines, scores);
}

int ExpertPlayer::ChooseOffer(const LineBoard& board) {
    // Every line gives boxes away: value each by the other side's best way of taking them.
    std::vector<int> lines, scores;
    for (int line = 0; line < board.LineCount(); ++line) {
        if (board.IsDrawn(line)) {
            continue;
        }
        LineBoard after = board;
        after.Draw(line);
        lines.push_back(line);
        scores.push_back(-analysis_.ChooseCaptures(after).value);
    }
    return PickBest(lines, scores);
}
