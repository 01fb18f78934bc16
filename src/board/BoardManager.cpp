// The board's rules: lines, side counts, shared lines, closing boxes and the look-ahead's virtual fills.
#include "board/BoardManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"

namespace {

// An enum class can hold any int after a cast, so the raw value is tested before it serves as a
// table index or switch value.
int SideIndex(LineSide side) {
    int value = static_cast<int>(side);
    if (value < 0 || value > 3) {
        throw std::out_of_range("side: a LineSide must be 0..3 (Top, Bottom, Right, Left), got " +
                                std::to_string(value));
    }
    return value;
}

// The test without an exception, for LineClicked, which drops a bad side with a warning where
// SideIndex would throw.
bool IsLineSide(LineSide side) {
    int value = static_cast<int>(side);
    return value >= 0 && value <= 3;
}

}  // namespace

void BoardManager::awake() {
    claimInstance(this, false);
}

void BoardManager::start() {
    BuildBoard();
}

void BoardManager::onDestroy() {
    releaseInstance(this);
}

// The tutorial's size and corners must be in place before the matrix is made, because the matrix,
// the cell sizes and the box array all derive from them.
void BoardManager::BuildBoard() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay != nullptr && gameplay->IsInTutorialMode()) {
        boardWidth = 3;
        boardHeight = 3;
        groundSides[0] = groundSides_Tutorial[0];
        groundSides[1] = groundSides_Tutorial[1];
    }
    // Both dimensions are divisors in DrawBoard and set the size of the box array, so neither may
    // be zero or negative.
    if (boardWidth < 1 || boardHeight < 1) {
        eng::Log::error("Board: a board needs at least one column and one row, got ", boardWidth, " x ",
                        boardHeight, "; using 1 x 1");
        boardWidth = std::max(boardWidth, 1);
        boardHeight = std::max(boardHeight, 1);
    }
    boardMatrix = BoardMatrix(boardWidth, boardHeight);
    numberOfFilledBoxes = 0;
    // DrawBoard discards the old boxes. A pointer kept here would make the next move recolour a
    // line of a box that is gone.
    previousBox = nullptr;
    DrawBoard();
}

void BoardManager::DrawBoard() {
    // With the default corners and 6 x 4 boxes, a cell is (6 - -6) / 6 = 2 wide and (4 - -4) / 4 =
    // 2 deep.
    eachBoxObjectLengthX = (groundSides[1].x - groundSides[0].x) / static_cast<float>(boardWidth);
    eachBoxObjectLengthZ = (groundSides[1].z - groundSides[0].z) / static_cast<float>(boardHeight);
    if (boxesParent != nullptr) {
        boxesParent->destroy();
    }
    boxesParent = &node().createChild("Boxes Parent");
    boardMatrixBoxes_.assign(static_cast<size_t>(boardWidth * boardHeight), nullptr);
    for (int x = 0; x < boardWidth; ++x) {
        for (int y = 0; y < boardHeight; ++y) {
            eng::Node& boxNode =
                boxesParent->createChild("Box_" + std::to_string(x) + "-" + std::to_string(y));
            boxNode.setLocalPosition(CalculateBoxesPositions(x, y));
            boxNode.setLocalScale(CalculateBoxesScales());
            Box& box = boxNode.addComponent<Box>();
            box.SetCoordinate(x, y);
            // The four line pointers are read straight after addComponent, so a Box must have its
            // lines by the time that call returns.
            for (Line* line : {box.leftLine, box.topLine, box.rightLine, box.bottomLine}) {
                line->Reset();
            }
            // Column-major index: on a 6 x 4 board, box (2, 1) lies at 2 * 4 + 1 = 9. GetBox
            // repeats the formula with the matrix's own height, so boardHeight must not change
            // without a rebuild.
            boardMatrixBoxes_[static_cast<size_t>(x * boardHeight + y)] = &box;
        }
    }
}

// Returns the middle of a cell. Rows count down from the far z edge, so row 0 has the largest z:
// by default box (0, 0) lies at (-5, 0, 3) and box (5, 3) at (5, 0, -3).
eng::Vec3 BoardManager::CalculateBoxesPositions(int x, int y) const {
    return {groundSides[0].x + (static_cast<float>(x) + 0.5f) * eachBoxObjectLengthX, 0,
            groundSides[1].z - (static_cast<float>(y) + 0.5f) * eachBoxObjectLengthZ};
}

// Returns null off the board. LineClicked relies on that to refuse a move, while UpdateOneBox uses
// the pointer untested and needs a coordinate on the board.
Box* BoardManager::GetBox(int x, int y) const {
    if (!boardMatrix.Contains(x, y)) {
        return nullptr;
    }
    return boardMatrixBoxes_[static_cast<size_t>(x * boardMatrix.GetLength1() + y)];
}

// A refused hover leaves hoveredLine as it was; LineHoverEnd is what clears it.
void BoardManager::LineHovered(XY coordinate, LineSide lineSide) {
    Box* box = GetBox(coordinate);
    if (box != nullptr && HoverAllowed()) {
        hoveredLine = &box->GetCorrespondingLine(lineSide);
    }
}

bool BoardManager::HoverAllowed() const {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        return false;
    }
    bool scriptAllows = !gameplay->IsInTutorialMode() || gameplay->scene().IsStaticTutorialStarted();
    bool noDialogOpen = gameplay->scene().ActiveDialogCount() == 0;
    return scriptAllows && gameplay->TouchSide().has_value() && gameplay->gameState == GameState::BoardPlay &&
           (noDialogOpen || gameplay->doingRandomAction);
}

void BoardManager::LineHoverEnd() {
    hoveredLine = nullptr;
}

void BoardManager::StartPlayerActionDone(PlayersSide playerSide, bool gotExtraMove) {
    startRoutine(GameplayManager::instance->PlayerActionDone(playerSide, gotExtraMove));
}

void BoardManager::LineClicked(XY coordinate, LineSide lineSide, PlayersSide playerSide,
                               bool ignoreTutorial) {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        return;
    }
    // This branch comes before the turn and state guards, so the tutorial receives the click
    // whatever the turn, and nothing is drawn here. Passing ignoreTutorial as true lets a line
    // through to the normal rules.
    if (!ignoreTutorial && gameplay->IsInTutorialMode()) {
        gameplay->scene().TutorialLineClicked(coordinate, lineSide);
        return;
    }
    bool noDialogOpen = gameplay->scene().ActiveDialogCount() == 0;
    // An open dialog stops only a human's own click. Forced moves, lines arriving from a friend
    // and the computer's moves still pass, but they too need the right side to move and the
    // BoardPlay state.
    if (playerSide != gameplay->GetCurrentPlayerSide() || gameplay->gameState != GameState::BoardPlay ||
        !(noDialogOpen || gameplay->doingRandomAction || gameplay->applyingFriendLine ||
          gameplay->ComputerPlays(gameplay->GetCurrentPlayerSide()))) {
        return;
    }
    // Every caller offers free lines; a line that is already drawn (or off the board, or of no side)
    // would break the side counts, so it is dropped like any other refused move.
    Box* box = GetBox(coordinate);
    // The order of the tests matters: the box must exist and the side must be valid before the box
    // is asked about that side.
    if (box == nullptr || !IsLineSide(lineSide) || box->IsSideFilledPhysically(lineSide)) {
        eng::Log::warning("Board: ignored a line that is off the board, of no side or already drawn: (",
                          coordinate.x, ", ", coordinate.y, ") side ", static_cast<int>(lineSide));
        return;
    }
    // Against a friend the player's line goes to the server first; it is drawn when the server sends it.
    if (gameplay->IsFriendMatch() && !gameplay->applyingFriendLine) {
        // Only PlayerOne's line is offered. The return below applies either way, so the board
        // stays unchanged until the line comes back with applyingFriendLine set.
        if (FriendLines* lines = gameplay->friendLines.get();
            lines != nullptr && playerSide == PlayersSide::PlayerOne) {
            lines->OfferLine(coordinate.x, coordinate.y, lineSide);
        }
        return;
    }
    // The line is applied first because the after-move routine needs to know whether it closed a
    // box.
    bool gotExtraMove = FillAndUpdateBoxSide(coordinate, lineSide, playerSide);
    StartPlayerActionDone(playerSide, gotExtraMove);
}

// Virtual fills are cleared first so that no look-ahead line remains in the boxes' side lists
// beside the real one. The new counts arrive in a separate matrix, so code called while a box
// closes still sees boardMatrix as it was before the line.
bool BoardManager::FillAndUpdateBoxSide(XY xy, LineSide lineSide, PlayersSide playerSide) {
    ClearVirtualLines();
    UpdateBoardBoxResult result = UpdateBoardBox(boardMatrix, xy, lineSide, false, playerSide);
    boardMatrix = std::move(result.resultBoardBox);

    // Inner Bottom and Right lines are drawn by the lower or right-hand neighbour as its Top or Left line.
    Box* displayBox = GetBox(xy);
    // A shared line belongs to two boxes, and choosing one of them makes it look the same from
    // whichever box it was played. Right of (2, 1) is shown as Left of (3, 1); on a board six
    // columns wide, Right of (5, 1) has no neighbour and is shown by its own box.
    LineSide displaySide = lineSide;
    if (lineSide == LineSide::Bottom || lineSide == LineSide::Right) {
        if (std::optional<XY> neighbour = GetSpecificSideOfABox(boardMatrix, xy, lineSide)) {
            displayBox = GetBox(*neighbour);
            displaySide = GetOppositeSideLineSide(lineSide);
        }
    }
    GameplayManager* gameplay = GameplayManager::instance;
    // The last line loses its highlight and takes its player's normal colour. Its side is stored
    // with it because the player moving now may be the other one. Before the first line there is
    // nothing to recolour.
    if (previousBox != nullptr) {
        previousBox->ChangeColor(previousSide, gameplay->GetPlayerColor(previousPlayersSide));
    }
    previousBox = displayBox;
    previousSide = displaySide;
    previousPlayersSide = playerSide;
    displayBox->ActivateTheLine(
        displaySide, playerSide == PlayersSide::PlayerTwo ? lastLineColorPlayerTwo : lastLineColorPlayerOne,
        playerSide);
    return result.gotExtraMove;
}

UpdateBoardBoxResult BoardManager::UpdateBoardBox(const BoardMatrix& boardBox, XY xy, LineSide side,
                                                  bool isVirtually, PlayersSide currentPlayerSide) {
    UpdateBoardBoxResult result;
    result.gotExtraMove =
        UpdateBoardBoxInto(boardBox, xy, side, isVirtually, currentPlayerSide, result.resultBoardBox);
    return result;
}

// A virtual call returns false even when a count reaches 4, so a look-ahead must read closed boxes
// from the counts in the result. The two box results are kept apart so that both boxes are
// updated; closing two at once still gives a single extra move.
bool BoardManager::UpdateBoardBoxInto(const BoardMatrix& boardBox, XY xy, LineSide side, bool isVirtually,
                                      PlayersSide currentPlayerSide, BoardMatrix& result) {
    SideIndex(side);  // a bad side is refused before the first box takes it
    result = boardBox;
    bool first = UpdateOneBox(result, xy.x, xy.y, side, isVirtually, currentPlayerSide);
    bool second = false;
    if (std::optional<XY> neighbour = GetSpecificSideOfABox(result, xy, side)) {
        second = UpdateOneBox(result, neighbour->x, neighbour->y, GetOppositeSideLineSide(side), isVirtually,
                              currentPlayerSide);
    }
    return first || second;
}

// The count is raised without checking whether the side is already drawn, so callers must pass a
// free side. A fifth count would skip the test for 4.
bool BoardManager::UpdateOneBox(BoardMatrix& boardBox, int xPosition, int yPosition, LineSide lineSide,
                                bool isVirtually, PlayersSide currentPlayerSide) {
    boardBox.At(xPosition, yPosition) += 1;
    Box* box = GetBox(xPosition, yPosition);
    box->AddFilledSide(lineSide, isVirtually, currentPlayerSide);
    // A real line taking a box from 2 to 3 stops here; one from 3 to 4 goes on to close it.
    // Virtual fills stop in both cases, so they bring no colour, character or filled-box count.
    if (isVirtually || boardBox.At(xPosition, yPosition) != 4) {
        return false;
    }
    GameplayManager* gameplay = GameplayManager::instance;
    box->FillColor(gameplay->GetPlayerColor(currentPlayerSide), currentPlayerSide);
    // The ownership value is read after AddFilledSide has recorded this line, so the closing side
    // is already with the box.
    gameplay->InstantiateCharacter(currentPlayerSide, box->GetOwnershipValueOf(currentPlayerSide),
                                   box->GetInstantiationPosition(), XY(xPosition, yPosition));
    // IsCompletelyFilled compares this with the number of cells, so it must rise exactly once per
    // closed box.
    numberOfFilledBoxes += 1;
    return true;
}

// The table is ordered by the enum's values: Right is 2, and entry 2 is Left. Reordering LineSide
// means reordering the table.
LineSide BoardManager::GetOppositeSideLineSide(LineSide side) {
    static constexpr LineSide kOpposite[] = {LineSide::Bottom, LineSide::Top, LineSide::Left,
                                             LineSide::Right};
    return kOpposite[SideIndex(side)];
}

// Rows grow downwards, so Top leads to y - 1. On a 6 x 4 board, Bottom of (2, 3) gives no
// neighbour because 3 is already the highest row.
std::optional<XY> BoardManager::GetSpecificSideOfABox(const BoardMatrix& boardBox, XY xy, LineSide side) {
    switch (static_cast<LineSide>(SideIndex(side))) {
        case LineSide::Top:
            return xy.y > 0 ? std::optional<XY>(XY(xy.x, xy.y - 1)) : std::nullopt;
        case LineSide::Bottom:
            return xy.y < GetBoardMaxY(boardBox) ? std::optional<XY>(XY(xy.x, xy.y + 1)) : std::nullopt;
        case LineSide::Right:
            return xy.x < GetBoardMaxX(boardBox) ? std::optional<XY>(XY(xy.x + 1, xy.y)) : std::nullopt;
        case LineSide::Left:
            return xy.x > 0 ? std::optional<XY>(XY(xy.x - 1, xy.y)) : std::nullopt;
    }
    // No value gets here, since SideIndex throws for anything outside the four cases.
    return std::nullopt;
}

int BoardManager::GetBoardMaxX(const BoardMatrix& board) {
    return board.GetLength0() > 0 ? board.GetLength0() - 1 : 0;
}

int BoardManager::GetBoardMaxY(const BoardMatrix& board) {
    return board.GetLength1() > 0 ? board.GetLength1() - 1 : 0;
}

// No value means off the board, which differs from an empty list for a box without free sides.
std::optional<std::vector<LineSide>> BoardManager::GetFreeSidesOf(XY xy, bool isVirtually) const {
    Box* box = GetBox(xy);
    if (box == nullptr) {
        return std::nullopt;
    }
    return box->GetFreeSide(isVirtually);
}

void BoardManager::ClearVirtualLines() {
    for (int x = 0; x < boardMatrix.GetLength0(); ++x) {
        for (int y = 0; y < boardMatrix.GetLength1(); ++y) {
            ClearVirtualSideOfABox(x, y);
        }
    }
}

void BoardManager::ClearVirtualSideOfABox(int x, int y) {
    if (Box* box = GetBox(x, y)) {
        box->ClearFilledSideVirtually();
    }
}

// The forced move goes through LineClicked and meets the same guards, including the tutorial's.
// The full-board test comes first because SelectRandomFreeBox throws when no box is free.
void BoardManager::DoRandomAction(PlayersSide playerSide) {
    if (IsCompletelyFilled()) {
        return;  // no turn exists once the board is full
    }
    XY box = SelectRandomFreeBox();
    LineSide side = SelectRandomFreeSideOf(box);
    LineClicked(box, side, playerSide, false);
}

// The draw is even over boxes, not over lines: once its box is picked, a sole free side is
// certain, while one of four has a quarter chance.
XY BoardManager::SelectRandomFreeBox() const {
    std::vector<XY> freeBoxes;
    for (int x = 0; x <= GetBoardMaxX(boardMatrix); ++x) {
        for (int y = 0; y <= GetBoardMaxY(boardMatrix); ++y) {
            if (boardMatrix.At(x, y) <= 3) {
                freeBoxes.emplace_back(x, y);
            }
        }
    }
    if (freeBoxes.empty()) {
        throw std::logic_error("Board: a random line was asked for on a full board");
    }
    return freeBoxes[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(freeBoxes.size())))];
}

LineSide BoardManager::SelectRandomFreeSideOf(XY coord) const {
    // Off the board becomes an empty list here, so it ends in the same exception as a closed box.
    std::vector<LineSide> sides = GetFreeSidesOf(coord, false).value_or(std::vector<LineSide>{});
    if (sides.empty()) {
        throw std::logic_error("Board: a random side was asked for on a closed box");
    }
    return sides[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(sides.size())))];
}

void BoardManager::FinishBoardGame() {
    for (Box* box : boardMatrixBoxes_) {
        box->FadeOut(boxesFadeOutDurationMin, boxesFadeOutDurationMax);
    }
}
