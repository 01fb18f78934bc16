// The Dots and Boxes board of one match and its rules: the single entry of every line, the side
// counts, the shared lines, closing boxes with their soldiers and the extra move, and the virtual
// fills of the computer opponent's look-ahead.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/BoardCoordinates.h"
#include "board/BoardMatrix.h"
#include "board/BoardPalette.h"
#include "board/Box.h"
#include "board/UpdateBoardBoxResult.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

// One per match scene; reachable as BoardManager::instance while it lives.
class BoardManager : public eng::Component, public eng::SingleInstance<BoardManager> {
public:
    void awake() override;
    void start() override;  // builds the board
    void onDestroy() override;

    // Settings of the scene.
    int boardWidth = 6;
    int boardHeight = 4;
    eng::Color lastLineColorPlayerOne = BoardPalette::LastLine(PlayersSide::PlayerOne);
    eng::Color lastLineColorPlayerTwo = BoardPalette::LastLine(PlayersSide::PlayerTwo);
    float boxesFadeOutDurationMin = 1;
    float boxesFadeOutDurationMax = 3;
    // Left/top and right/top corners of the board area on the ground (x, z used).
    eng::Vec3 groundSides[2]{{-6, 0, -4}, {6, 0, 4}};
    eng::Vec3 groundSides_Tutorial[2]{{-4.5f, 0, -4.5f}, {4.5f, 0, 4.5f}};
    float eachBoxObjectLengthX = 0;
    float eachBoxObjectLengthZ = 0;
    eng::Node* boxesParent = nullptr;

    BoardMatrix boardMatrix;
    int numberOfFilledBoxes = 0;
    Box* previousBox = nullptr;
    LineSide previousSide = LineSide::Top;
    PlayersSide previousPlayersSide = PlayersSide::PlayerOne;

    // Builds the side counts and one box per cell, in column order (the tutorial board is 3 x 3).
    void BuildBoard();
    // Lays out one box node per cell under "Boxes Parent" over the ground area between groundSides.
    void DrawBoard();
    eng::Vec3 CalculateBoxesPositions(int x, int y) const;
    eng::Vec3 CalculateBoxesScales() const { return {eachBoxObjectLengthX, 1, eachBoxObjectLengthZ}; }

    // Hover marker guard: only for the human on their turn in BoardPlay with no dialog open (or a forced
    // move running), and in the tutorial only once its scripted play has started.
    void LineHovered(XY coordinate, LineSide lineSide);
    // The human may hover a line now: their turn in board play, no dialog over the board.
    bool HoverAllowed() const;
    void LineHoverEnd();
    Line* hoveredLine = nullptr;

    // Plays one line if the guards pass: the tutorial gets the human's clicks while it runs; only the side
    // to move, only in BoardPlay, and a human click only while no dialog is open.
    void LineClicked(XY coordinate, LineSide lineSide, PlayersSide playerSide, bool ignoreTutorial);
    // Applies a real move; returns whether the mover gets an extra move.
    bool FillAndUpdateBoxSide(XY xy, LineSide lineSide, PlayersSide playerSide);
    // Applies one line to a copy of `boardBox` (never changed) and the boxes' side lists.
    UpdateBoardBoxResult UpdateBoardBox(const BoardMatrix& boardBox, XY xy, LineSide side, bool isVirtually,
                                        PlayersSide currentPlayerSide);
    // The same, writing the new matrix into `result` (whose storage is reused) and returning gotExtraMove.
    bool UpdateBoardBoxInto(const BoardMatrix& boardBox, XY xy, LineSide side, bool isVirtually,
                            PlayersSide currentPlayerSide, BoardMatrix& result);
    // Fills one side of one box in `boardBox`, changed in place; returns whether that box was closed.
    bool UpdateOneBox(BoardMatrix& boardBox, int xPosition, int yPosition, LineSide lineSide,
                      bool isVirtually, PlayersSide currentPlayerSide);

    // Both throw std::out_of_range naming "side" for a value outside 0..3.
    static LineSide GetOppositeSideLineSide(LineSide side);
    static std::optional<XY> GetSpecificSideOfABox(const BoardMatrix& boardBox, XY xy, LineSide side);
    // Highest column / row index; 0 for an empty matrix.
    static int GetBoardMaxX(const BoardMatrix& board);
    static int GetBoardMaxY(const BoardMatrix& board);

    // Free sides of a box, or none for a coordinate outside the board.
    std::optional<std::vector<LineSide>> GetFreeSidesOf(XY xy, bool isVirtually) const;
    const BoardMatrix& GetBoardMatrix() const { return boardMatrix; }
    Box* GetBox(int x, int y) const;
    Box* GetBox(XY xy) const { return GetBox(xy.x, xy.y); }

    void ClearVirtualLines();
    void ClearVirtualSideOfABox(int x, int y);
    bool IsCompletelyFilled() const { return numberOfFilledBoxes == boardWidth * boardHeight; }

    // The time-out's forced move: a uniformly random box with a free side, then one of its free sides.
    void DoRandomAction(PlayersSide playerSide);
    XY SelectRandomFreeBox() const;
    LineSide SelectRandomFreeSideOf(XY coord) const;

    // Every line fades out at the end of the board (drawn by the board presentation).
    void FinishBoardGame();

    // Starts the match controller's after-move routine on this object.
    void StartPlayerActionDone(PlayersSide playerSide, bool gotExtraMove);

private:
    std::vector<Box*> boardMatrixBoxes_;  // column-major, like boardMatrix; owned by their nodes
};
