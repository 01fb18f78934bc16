// One cell of the board: its side lists, ownership counts and line objects.
#include "board/Box.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/BoardManager.h"

namespace {

void RemoveOne(std::vector<LineSide>& sides, LineSide side) {
    auto it = std::find(sides.begin(), sides.end(), side);
    if (it != sides.end()) {
        sides.erase(it);
    }
}

}  // namespace

Box::Box() {
    leftLine.side = LineSide::Left;
    topLine.side = LineSide::Top;
    rightLine.side = LineSide::Right;
    bottomLine.side = LineSide::Bottom;
    for (Line* line : {&leftLine, &topLine, &rightLine, &bottomLine}) {
        line->boxParent = this;
    }
}

void Box::AddFilledSide(LineSide lineSide, bool isVirtually, PlayersSide owner) {
    if (isVirtually) {
        filledSidesVirtually.push_back(lineSide);
        return;
    }
    filledSidesPhysically.push_back(lineSide);
    ownershipValues[ToIndex(owner)] += 1;
}

std::vector<LineSide> Box::GetFreeSidePhysically() const {
    std::vector<LineSide> free = possibleSides;
    for (LineSide side : filledSidesPhysically) {
        RemoveOne(free, side);
    }
    return free;
}

std::vector<LineSide> Box::GetFreeSideVirtually() const {
    std::vector<LineSide> free = GetFreeSidePhysically();
    for (LineSide side : filledSidesVirtually) {
        RemoveOne(free, side);
    }
    return free;
}

std::vector<LineSide> Box::GetFreeSide(bool isVirtually) const {
    return isVirtually ? GetFreeSideVirtually() : GetFreeSidePhysically();
}

bool Box::IsSideFilledPhysically(LineSide side) const {
    return std::find(filledSidesPhysically.begin(), filledSidesPhysically.end(), side) !=
           filledSidesPhysically.end();
}

Line& Box::GetCorrespondingLine(LineSide side) {
    switch (side) {
        case LineSide::Top:
            return topLine;
        case LineSide::Bottom:
            return bottomLine;
        case LineSide::Right:
            return rightLine;
        case LineSide::Left:
            return leftLine;
    }
    throw std::out_of_range("side: a LineSide must be 0..3 (Top, Bottom, Right, Left), got " +
                            std::to_string(static_cast<int>(side)));
}

void Box::LineClicked(LineSide side) {
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->LineClicked(coordinate, side, PlayersSide::PlayerOne, false);
    }
}

void Box::FadeOut(float minDuration, float maxDuration) {
    for (Line* line : {&leftLine, &rightLine, &bottomLine, &topLine}) {
        line->FadeOut(eng::Random::Range(minDuration, maxDuration));
    }
}
