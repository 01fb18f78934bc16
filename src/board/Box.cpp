// One cell of the board: its side lists, ownership counts and line objects.
#include "board/Box.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/BoardManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"

namespace {

// Erases at most one entry and keeps the order of the rest, so a free-side list stays in
// possibleSides order. A side that is absent leaves the list unchanged.
void RemoveOne(std::vector<LineSide>& sides, LineSide side) {
    auto it = std::find(sides.begin(), sides.end(), side);
    if (it != sides.end()) {
        sides.erase(it);
    }
}

}  // namespace

namespace {

// The line of `side` under `box`: a child node of that name, created (with its Line) when the box
// template brings none.
Line* AttachLine(Box& box, const char* name, LineSide side) {
    // A line node the template already brings is reused with its own tag; the "Line" tag is set
    // just on nodes created here.
    eng::Node* lineNode = box.node().find(name);
    if (lineNode == nullptr) {
        lineNode = &box.node().createChild(name);
        lineNode->setTag("Line");
    }
    Line* line = lineNode->getComponent<Line>();
    if (line == nullptr) {
        line = &lineNode->addComponent<Line>();
    }
    // Set on reused lines as well as new ones, so each line reports to this box whatever it held
    // before.
    line->side = side;
    line->boxParent = &box;
    return line;
}

}  // namespace

// The four line pointers are null until this has run; GetCorrespondingLine and FadeOut dereference
// them without a check, so it has to come first.
void Box::awake() {
    leftLine = AttachLine(*this, "leftLine", LineSide::Left);
    topLine = AttachLine(*this, "topLine", LineSide::Top);
    rightLine = AttachLine(*this, "rightLine", LineSide::Right);
    bottomLine = AttachLine(*this, "bottomLine", LineSide::Bottom);
}

// Neither path looks for duplicates, so callers add a side once per drawing. A look-ahead side
// leaves ownershipValues alone and ignores `owner`, which lets ClearFilledSideVirtually undo it
// completely.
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

// Starts from the physical list, so a side that is both drawn and in the look-ahead is already
// gone and its second removal does nothing.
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

// Walks possibleSides in order and stops at the first open side, so it agrees with the front of
// GetFreeSide. With Left drawn and Top filled by the look-ahead, it gives Right virtually and Top
// physically.
std::optional<LineSide> Box::GetFirstFreeSide(bool isVirtually) const {
    for (LineSide side : possibleSides) {
        bool filled = std::find(filledSidesPhysically.begin(), filledSidesPhysically.end(), side) !=
                          filledSidesPhysically.end() ||
                      (isVirtually && std::find(filledSidesVirtually.begin(), filledSidesVirtually.end(),
                                                side) != filledSidesVirtually.end());
        if (!filled) {
            return side;
        }
    }
    return std::nullopt;
}

bool Box::IsSideFilledPhysically(LineSide side) const {
    return std::find(filledSidesPhysically.begin(), filledSidesPhysically.end(), side) !=
           filledSidesPhysically.end();
}

Line& Box::GetCorrespondingLine(LineSide side) {
    switch (side) {
        case LineSide::Top:
            return *topLine;
        case LineSide::Bottom:
            return *bottomLine;
        case LineSide::Right:
            return *rightLine;
        case LineSide::Left:
            return *leftLine;
    }
    // Reached when an integer outside the enumerators was cast to LineSide; the message carries
    // the number.
    throw std::out_of_range("side: a LineSide must be 0..3 (Top, Bottom, Right, Left), got " +
                            std::to_string(static_cast<int>(side)));
}

void Box::LineClicked(LineSide side) {
    if (BoardManager::instance == nullptr) {
        return;
    }
    // A touch plays for the person whose turn it is (either one in pass and play); in the main game it
    // is always the player's, whom the board turns away out of turn (the tutorial takes it whenever).
    PlayersSide player = PlayersSide::PlayerOne;
    if (GameplayManager* gameplay = GameplayManager::instance) {
        std::optional<PlayersSide> touch = gameplay->TouchSide();
        // A missing touch side stops the click in free play only. Outside free play it falls
        // through to PlayerOne below, as it does when there is no GameplayManager at all.
        if (gameplay->freePlay && !touch) {
            return;  // the computer's turn, or the demo
        }
        player = touch.value_or(PlayersSide::PlayerOne);
    }
    BoardManager::instance->LineClicked(coordinate, side, player, false);
}

void Box::LineHovered(LineSide side) {
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->LineHovered(coordinate, side);
    }
}

// Each line draws its own random duration, so the four normally finish at different moments.
void Box::FadeOut(float minDuration, float maxDuration) {
    for (Line* line : {leftLine, rightLine, bottomLine, topLine}) {
        line->FadeOut(eng::Random::Range(minDuration, maxDuration));
    }
}

// The child is looked up on each call, so a moved or newly added point takes effect at once.
eng::Vec3 Box::GetInstantiationPosition() const {
    if (eng::Node* point = node().find("instantiationPosition")) {
        return point->worldPosition();
    }
    return node().worldPosition();
}
