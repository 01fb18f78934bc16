// The keyboard's and gamepad's cursor over the board's lines.
#include "board/BoardCursor.h"

#include <cmath>
#include <limits>

#include "board/BoardManager.h"
#include "board/Box.h"
#include "board/Line.h"
#include "platform/scene/Engine.h"

XY BoardCursor::box() const {
    if (row_ % 2 == 0) {
        const int r = row_ / 2;
        return XY(position_, r < height_ ? r : height_ - 1);
    }
    return XY(position_ < width_ ? position_ : width_ - 1, (row_ - 1) / 2);
}

LineSide BoardCursor::side() const {
    if (row_ % 2 == 0) {
        return row_ / 2 < height_ ? LineSide::Top : LineSide::Bottom;
    }
    return position_ < width_ ? LineSide::Left : LineSide::Right;
}

int BoardCursor::positionsIn(int row) const {
    return row % 2 == 0 ? width_ : width_ + 1;
}

// Where a line's middle lies across the board, in box widths from the left edge.
float BoardCursor::across(int row, int position) const {
    return row % 2 == 0 ? static_cast<float>(position) + 0.5f : static_cast<float>(position);
}

bool BoardCursor::free(const BoardManager& board, int row, int position) const {
    BoardCursor probe = *this;
    probe.row_ = row;
    probe.position_ = position;
    const Box* b = board.GetBox(probe.box());
    return b != nullptr && !b->IsSideFilledPhysically(probe.side());
}

Line* BoardCursor::line(BoardManager& board) const {
    Box* b = board.GetBox(box());
    return b ? &b->GetCorrespondingLine(side()) : nullptr;
}

void BoardCursor::placeInMiddle(const BoardManager& board) {
    width_ = board.GetBoardMatrix().GetLength0();
    height_ = board.GetBoardMatrix().GetLength1();
    row_ = height_;  // the middle row of lines
    position_ = (positionsIn(row_) - 1) / 2;
}

// To the free line nearest the cursor's; false when every line is drawn.
bool BoardCursor::snapToFree(const BoardManager& board) {
    if (free(board, row_, position_)) {
        return true;
    }
    const float x = across(row_, position_), y = static_cast<float>(row_) * 0.5f;
    float best = std::numeric_limits<float>::max();
    int bestRow = -1, bestPosition = 0;
    for (int r = 0; r <= 2 * height_; ++r) {
        for (int p = 0; p < positionsIn(r); ++p) {
            const float dx = across(r, p) - x, dy = static_cast<float>(r) * 0.5f - y;
            if (const float d = dx * dx + dy * dy; free(board, r, p) && d < best) {
                best = d;
                bestRow = r;
                bestPosition = p;
            }
        }
    }
    if (bestRow < 0) {
        return false;
    }
    row_ = bestRow;
    position_ = bestPosition;
    return true;
}

void BoardCursor::step(BoardManager& board, eng::Nav step) {
    if (step == eng::Nav::Left || step == eng::Nav::Right) {
        const int d = step == eng::Nav::Left ? -1 : 1;
        for (int p = position_ + d; p >= 0 && p < positionsIn(row_); p += d) {
            if (free(board, row_, p)) {
                position_ = p;
                return;
            }
        }
        return;
    }
    const int d = step == eng::Nav::Up ? -1 : 1;
    // Into a row of vertical lines at the left dot, into a row of horizontal lines at the right one.
    const float bias = row_ % 2 == 0 ? -0.01f : 0.01f;
    const float x = across(row_, position_) + bias;
    for (int r = row_ + d; r >= 0 && r <= 2 * height_; r += d) {
        int best = -1;
        for (int p = 0; p < positionsIn(r); ++p) {
            if (free(board, r, p) &&
                (best < 0 || std::abs(across(r, p) - x) < std::abs(across(r, best) - x))) {
                best = p;
            }
        }
        if (best >= 0) {
            row_ = r;
            position_ = best;
            return;
        }
    }
}

void BoardCursor::showMarker(BoardManager& board) {
    board.LineHoverEnd();
    if (!snapToFree(board)) {
        return;
    }
    if (Line* l = line(board)) {
        l->TouchOver();
    }
}

void BoardCursor::update() {
    BoardManager* board = BoardManager::instance;
    if (board == nullptr) {
        return;
    }
    eng::Input& input = engine().input();
    if (input.pointerUsedThisFrame()) {
        active_ = false;
    }
    const std::vector<eng::Nav> steps = input.navThisFrame();
    if (steps.empty()) {
        // The turn came back (or the marker went with a move): the cursor shows itself again.
        if (active_ && board->hoveredLine == nullptr && board->HoverAllowed()) {
            showMarker(*board);
        }
        return;
    }
    input.consumeNav();
    if (!active_) {
        active_ = true;  // the first key only shows the cursor, in the middle of the board
        placeInMiddle(*board);
        showMarker(*board);
        return;
    }
    for (eng::Nav s : steps) {
        if (s == eng::Nav::Confirm) {
            if (Line* l = line(*board); l && free(*board, row_, position_)) {
                board->LineHoverEnd();
                l->TouchUp();
            }
            return;  // the move changes the board; later keys wait for the next frame
        }
        step(*board, s);
    }
    showMarker(*board);
}
