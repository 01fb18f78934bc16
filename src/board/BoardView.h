// The board's presentation: builds the look of every box the rules laid out (floor, lines, pins,
// hover marker, touch areas), and keeps it in step with the board.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"
#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {
class Camera;
class Node;
class Sprite;
}  // namespace eng
class BoardManager;
class BoxView;
class Line;
class LineView;

class BoardView : public eng::Component {
public:
    // Settings of the scene.
    std::vector<std::string> lineDrawSFXs{"sounds/line_draw_1.ogg", "sounds/line_draw_2.ogg",
                                          "sounds/line_draw_3.ogg"};
    std::vector<std::string> lineHoverSFXs{"sounds/line_hover_1.ogg", "sounds/line_hover_2.ogg"};
    std::string boxClosedSFX = "sounds/box_closed.ogg";
    float lineThickness = 0.32f;  // world units
    float pinSize = 0.55f;
    float touchWidth = 1.0f;         // world units across a line that touch it
    float outOfBoundsMargin = 0.7f;  // world units around the board before the "OutOfBoundOfLines" areas
    eng::Camera* camera = nullptr;   // whose projection the lines are drawn for
    std::string tilePicture = "Board/tile";  // every box's floor
    // Each side's look, so that the sides differ by shape as well as by colour: its lines (and their
    // shadows), player two's dashed; the floor its colour tints over a closed box; the mark on top.
    std::array<std::string, 2> linePictures{"Board/line", "Board/line_dashed"};
    std::array<std::string, 2> lineShadowPictures{"Board/line_shadow", "Board/line_shadow_dashed"};
    std::string closedBoxPicture = "Board/box_fill";
    std::array<std::string, 2> closedBoxMarks{"Board/box_mark_PlayerOne", "Board/box_mark_PlayerTwo"};
    std::string groundPicture = "Board/ground";  // the ground under the whole board

    static inline BoardView* instance = nullptr;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Builds the look of the board once the rules have laid it out (called from update otherwise).
    void Build();
    bool built() const { return builtFor_ != nullptr; }
    // Changes the floor and ground pictures, of a board already built too (an arena's own tint).
    void SetPictures(const std::string& tile, const std::string& ground);

    // The screen point at the middle of a shown line (for tests and tools).
    eng::Vec2 ScreenPointOf(XY coordinate, LineSide side) const;

    eng::Node* hoverMarker() const { return hover_; }
    const std::vector<LineView*>& lineViews() const { return lineViews_; }
    const std::vector<eng::Node*>& pins() const { return pins_; }
    BoxView* GetBoxView(XY coordinate) const;
    // The view that draws a line: an inner Bottom or Right line is drawn by its neighbour's Top or Left.
    LineView* DisplayedLineView(XY coordinate, LineSide side) const;

    // Tutorial hints.
    void HighLightBox(XY coord);
    void StopHighLightBox(XY coord);
    void HighLightLine(XY coord, LineSide lineSide);
    void StopHighLightLine(XY coord, LineSide lineSide);

    const std::string& getLineDrawSFX() const;
    const std::string& getLineHoverSFX() const;

private:
    LineView* ViewOf(const Line& line) const;
    void BuildLine(Line& line, bool shown, float boxX, float boxZ);
    void AddPin(eng::Node& parent, const std::string& name, eng::Vec3 local, float scale);
    void FollowHover();

    BoardManager* board_ = nullptr;
    eng::Node* builtFor_ = nullptr;  // the "Boxes Parent" the look was built for
    eng::Node* hover_ = nullptr;
    eng::Sprite* ground_ = nullptr;
    Line* hoverShownOn_ = nullptr;
    std::vector<LineView*> lineViews_;
    std::vector<BoxView*> boxViews_;
    std::vector<eng::Node*> pins_;
    std::vector<eng::Node*> outOfBounds_;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;  // board edges on the ground
};
