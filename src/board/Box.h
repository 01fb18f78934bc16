// One cell of the board: which of its sides are filled (really and in the current look-ahead), who
// drew them, and its four line objects.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/BoardCoordinates.h"
#include "board/BoardPalette.h"
#include "board/Line.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class Box : public eng::Cloneable<Box> {
public:
    // Attaches the four line objects: each is a child node of this box carrying a Line.
    void awake() override;

    // Always Left, Top, Right, Bottom: the order in which free sides are listed.
    std::vector<LineSide> possibleSides{LineSide::Left, LineSide::Top, LineSide::Right, LineSide::Bottom};
    std::vector<LineSide> filledSidesPhysically;  // really drawn, in drawing order
    std::vector<LineSide> filledSidesVirtually;   // filled by the running look-ahead only
    XY coordinate;
    std::array<int, 2> ownershipValues{0, 0};  // sides drawn by PlayerOne, PlayerTwo
    Line* leftLine = nullptr;
    Line* topLine = nullptr;
    Line* rightLine = nullptr;
    Line* bottomLine = nullptr;
    int highLighterTweenId = -1;
    eng::Color mainBodyColor{1, 1, 1, 0};  // tint of the floor; alpha 0.5 once closed
    std::optional<PlayersSide> closedBy;   // who drew its fourth side

    void SetCoordinate(int x, int y) { coordinate = XY(x, y); }

    // Virtually: appends to filledSidesVirtually only. Physically: appends to filledSidesPhysically and
    // counts the side for `owner`.
    void AddFilledSide(LineSide lineSide, bool isVirtually, PlayersSide owner);
    // New lists: possibleSides minus the drawn sides (and, virtually, minus the look-ahead's sides too).
    std::vector<LineSide> GetFreeSidePhysically() const;
    std::vector<LineSide> GetFreeSideVirtually() const;
    std::vector<LineSide> GetFreeSide(bool isVirtually) const;
    // The first entry of GetFreeSide(isVirtually), without building the list; none when all are filled.
    std::optional<LineSide> GetFirstFreeSide(bool isVirtually) const;
    void ClearFilledSideVirtually() { filledSidesVirtually.clear(); }
    int GetOwnershipValueOf(PlayersSide playerSide) const { return ownershipValues[ToIndex(playerSide)]; }
    bool IsSideFilledPhysically(LineSide side) const;

    // The line object of `side`; throws std::out_of_range naming "side" for a value outside 0..3.
    Line& GetCorrespondingLine(LineSide side);

    // Presentation calls of the rules.
    void ChangeColor(LineSide side, const eng::Color& color) {
        GetCorrespondingLine(side).ChangeColor(color);
    }
    void ActivateTheLine(LineSide side, const eng::Color& color, PlayersSide drawer) {
        GetCorrespondingLine(side).ActivationAction(color, drawer);
    }
    // The box is closed by `closer`, whose colour tints it.
    void FillColor(const eng::Color& color, PlayersSide closer) {
        mainBodyColor = color.withAlpha(BoardPalette::kClosedBoxAlpha);
        closedBy = closer;
    }

    // A touch on one of this box's lines plays it for the human.
    void LineClicked(LineSide side);
    void LineHovered(LineSide side);
    // Fades the left, right, bottom and top lines, each over its own random time in [min, max] seconds.
    void FadeOut(float minDuration, float maxDuration);
    // World point where the soldier of this box is placed.
    // The child node "instantiationPosition" when the box template has one, else the box's own centre.
    eng::Vec3 GetInstantiationPosition() const;
};
