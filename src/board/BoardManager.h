// The Dots and Boxes board of one match and its rules: the single entry of every line, the side
// counts, the shared lines, closing boxes with their soldiers and the extra move, and the virtual
// fills of the computer opponent's look-ahead.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/BoardMatrix.h"
#include "board/Box.h"
#include "board/UpdateBoardBoxResult.h"
#include "match/MatchTypes.h"
#include "platform/core/Color.h"

class BoardManager {
public:
    static BoardManager* instance;

    // Settings of the scene.
    int boardWidth = 6;
    int boardHeight = 4;
    eng::Color lastLineColorPlayerOne{0.29f, 0.42f, 0.94f, 1};
    eng::Color lastLineColorPlayerTwo{1.0f, 0.42f, 0.36f, 1};
    float boxesFadeOutDurationMin = 1;
    float boxesFadeOutDurationMax = 3;

    BoardMatrix boardMatrix;
    int numberOfFilledBoxes = 0;
    Box* previousBox = nullptr;
    LineSide previousSide = LineSide::Top;
    PlayersSide previousPlayersSide = PlayersSide::PlayerOne;

    // Builds the side counts and one box per cell, in column order (the tutorial board is 3 x 3).
    void BuildBoard();

    // Plays one line if the guards pass: the tutorial gets the human's clicks while it runs; only the side
    // to move, only in BoardPlay, and a human click only while no dialog is open.
    void LineClicked(XY coordinate, LineSide lineSide, PlayersSide playerSide, bool ignoreTutorial);
    // Applies a real move; returns whether the mover gets an extra move.
    bool FillAndUpdateBoxSide(XY xy, LineSide lineSide, PlayersSide playerSide);
    // Applies one line to a copy of `boardBox` (never changed) and the boxes' side lists.
    UpdateBoardBoxResult UpdateBoardBox(const BoardMatrix& boardBox, XY xy, LineSide side, bool isVirtually,
                                        PlayersSide currentPlayerSide);
    // Fills one side of one box in `boardBox`, changed in place; returns whether that box was closed.
    bool UpdateOneBox(BoardMatrix& boardBox, int xPosition, int yPosition, LineSide lineSide, bool isVirtually,
                      PlayersSide currentPlayerSide);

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

private:
    std::vector<std::unique_ptr<Box>> boardMatrixBoxes_;  // column-major, like boardMatrix
};
