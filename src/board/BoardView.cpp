// Building and following the look of the board.
#include "board/BoardView.h"

#include "board/BoardManager.h"
#include "board/Box.h"
#include "board/BoxView.h"
#include "board/Line.h"
#include "board/LineView.h"
#include "match/GameplayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/input/TapArea.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace {

// Drawing order on the board: floor, glow, guides, shadows, lines, hover marker, pins, effects.
enum Order { kFloor = 0, kGlow = 2, kSlot = 3, kShadow = 4, kLine = 5, kHover = 6, kPin = 7, kFx = 8 };
// A closed box's colour and its mark lie between the floor and the glow, the mark on top (tree order).
constexpr int kClosed = kFloor + 1;

// Adds a flat sprite to the node and returns it by reference, so callers can keep its address and
// switch or repaint it later. Only `order` decides what covers what, since the board's ground
// pieces lie at the same height.
eng::Sprite& GroundSprite(eng::Node& node, const std::string& picture, eng::Vec2 size, int order) {
    auto& sprite = node.addComponent<eng::Sprite>();
    sprite.picture = picture;
    sprite.size = size;
    sprite.lieOnGround = true;
    sprite.sortingOrder = order;
    return sprite;
}

}  // namespace

// Works before and after the board is built: the names are stored for the next Build, and sprites
// that already exist are repainted at once. Closed fills and marks keep their own pictures.
void BoardView::SetPictures(const std::string& tile, const std::string& ground) {
    tilePicture = tile;
    groundPicture = ground;
    if (ground_ != nullptr) {
        ground_->picture = ground;
    }
    for (BoxView* view : boxViews_) {
        if (view->mainBody != nullptr) {
            view->mainBody->picture = tile;
        }
    }
}

void BoardView::awake() {
    board_ = node().getComponent<BoardManager>();
    instance = this;
}

// Clears the shared pointer only if it still refers to this view, so a view that has since taken
// over in awake stays reachable.
void BoardView::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

// Polls instead of being told: a boxesParent that differs from the one last built for means a new
// board was laid out, and the look is built for it. The hover marker is followed afterwards, so it
// already finds the new line views.
void BoardView::update() {
    if (board_ == nullptr) {
        board_ = node().getComponent<BoardManager>();
    }
    if (board_ != nullptr && board_->boxesParent != nullptr && board_->boxesParent != builtFor_) {
        Build();
    }
    FollowHover();
}

// Picks one entry at random, with the list size as the upper bound of the index. The function
// returns a reference, so the fallback for an empty list is static and outlives the call.
const std::string& BoardView::getLineDrawSFX() const {
    static const std::string none;
    if (lineDrawSFXs.empty()) {
        return none;
    }
    return lineDrawSFXs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(lineDrawSFXs.size())))];
}

const std::string& BoardView::getLineHoverSFX() const {
    static const std::string none;
    if (lineHoverSFXs.empty()) {
        return none;
    }
    return lineHoverSFXs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(lineHoverSFXs.size())))];
}

// Dresses the box and line nodes that BoardManager has already laid out. Every cell of the board
// must have its box and its four lines by the time boxesParent is set, because they are used here
// without a null test.
void BoardView::Build() {
    if (board_ == nullptr || board_->boxesParent == nullptr) {
        return;
    }
    // Remembered before the work starts, so update does not build again for the same parent. The
    // lists below point into the previous board's nodes and are emptied for the same reason.
    builtFor_ = board_->boxesParent;
    lineViews_.clear();
    boxViews_.clear();
    pins_.clear();
    outOfBounds_.clear();
    const int W = board_->boardWidth, H = board_->boardHeight;
    const float bx = board_->eachBoxObjectLengthX, bz = board_->eachBoxObjectLengthZ;
    // Entry 0 gives only the left edge, entry 1 the right and the top: with the default corners
    // that is -6, 6 and 4. The bottom is counted down from the top by whole boxes, so the frame
    // follows the boxes themselves.
    left_ = board_->groundSides[0].x;
    right_ = board_->groundSides[1].x;
    top_ = board_->groundSides[1].z;
    bottom_ = top_ - bz * static_cast<float>(H);
    const bool tutorial =
        GameplayManager::instance != nullptr && GameplayManager::instance->IsInTutorialMode();
    const float pinScale = tutorial ? 0.6f : 1.0f;

    // The board's ground under every box, a little larger than the boxes.
    eng::Node& ground = builtFor_->createChild("BoardGround");
    ground.setLocalPosition({(left_ + right_) / 2, 0, (top_ + bottom_) / 2});
    ground_ =
        &GroundSprite(ground, groundPicture, {right_ - left_ + 1.2f, top_ - bottom_ + 1.2f}, kFloor - 1);

    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            Box* box = board_->GetBox(x, y);
            eng::Node& boxNode = box->node();
            // Children of "look" are in world units whatever the box's proportions.
            eng::Node& look = boxNode.createChild("look");
            look.setLocalScale({1 / bx, 1, 1 / bz});
            auto& view = boxNode.addComponent<BoxView>();
            view.box = box;
            // Slightly smaller than the box, so a strip of the ground picture shows between
            // neighbouring floors.
            const eng::Vec2 floor{bx * 0.94f, bz * 0.94f};
            view.mainBody = &GroundSprite(look.createChild("mainBody"), tilePicture, floor, kFloor);
            // Fill and mark share one sorting order, so the fill has to be created before the mark
            // to stay beneath it. Both start switched off.
            view.closedFill = &GroundSprite(look.createChild("closedFill"), closedBoxPicture, floor, kClosed);
            view.closedFill->setEnabled(false);
            view.closedMark =
                &GroundSprite(look.createChild("closedMark"), closedBoxMarks[0], floor, kClosed);
            view.closedMark->setEnabled(false);
            view.closedMarkPictures = closedBoxMarks;
            eng::Node& glow = look.createChild("highlighter");
            view.highlighter = &GroundSprite(glow, "Board/box_glow", {bx * 1.05f, bz * 1.05f}, kGlow);
            glow.setActive(false);
            boxViews_.push_back(&view);
            eng::Node& spawn = boxNode.createChild("instantiationPosition");
            spawn.setLocalPosition({0, 0, 0});

            // Every line and dot of the board once: the left and top of every box, the right of the last
            // column and the bottom of the last row.
            const int maxX = W - 1, maxY = H - 1;
            // A shared side has a line object in both boxes but gets one look. On a 6 x 4 board
            // this shows 24 left, 24 top, 4 right and 6 bottom lines, 58 in all.
            BuildLine(*box->leftLine, true, bx, bz);
            BuildLine(*box->topLine, true, bx, bz);
            BuildLine(*box->rightLine, x == maxX, bx, bz);
            BuildLine(*box->bottomLine, y == maxY, bx, bz);
            // Each box sets the pin at its top left corner, and the last column, last row and
            // bottom left box add the rest. For 6 x 4 that is 24 + 4 + 6 + 1 = 35, one for each of
            // the 7 x 5 corners.
            AddPin(look, "topPin", {-bx / 2, 0, bz / 2}, pinScale);
            if (x == maxX) {
                AddPin(look, "rightPin", {bx / 2, 0, bz / 2}, pinScale);
            }
            if (y == maxY) {
                AddPin(look, "bottomPin", {bx / 2, 0, -bz / 2}, pinScale);
            }
            if (x == 0 && y == maxY) {
                AddPin(look, "leftPin", {-bx / 2, 0, -bz / 2}, pinScale);
            }
        }
    }

    // Areas around the lines: dragging onto them cancels the hover. They start a little outside the
    // lines' own touch areas and reach far beyond the screen.
    const float m = outOfBoundsMargin, far = 60;
    const float cx = (left_ + right_) / 2, cz = (top_ + bottom_) / 2;
    const float w = right_ - left_, h = top_ - bottom_;
    struct Area {
        const char* name;
        float x, z, sx, sz;
    };
    // The left and right areas are taller than the board by `far` at both ends and so cover the
    // corners. The top and bottom ones are just w + 2 * m wide, which makes them meet the side
    // areas without overlapping. Each centre is pushed out by m + far / 2, so the inner edge lies
    // exactly m from the board.
    for (const Area& a : {Area{"OutOfBoundLeft", left_ - m - far / 2, cz, far, h + 2 * far},
                          Area{"OutOfBoundRight", right_ + m + far / 2, cz, far, h + 2 * far},
                          Area{"OutOfBoundTop", cx, top_ + m + far / 2, w + 2 * m, far},
                          Area{"OutOfBoundBottom", cx, bottom_ - m - far / 2, w + 2 * m, far}}) {
        eng::Node& area = builtFor_->createChild(a.name);
        area.setTag("OutOfBoundOfLines");
        area.setLocalPosition({a.x, 0, a.z});
        area.addComponent<eng::TapArea>().size = {a.sx, a.sz};
        outOfBounds_.push_back(&area);
    }

    // The marker hangs on this view's node, not on the boxes' parent, so one marker is created
    // once and serves every later board.
    if (hover_ == nullptr) {
        hover_ = &node().createChild("hoverLine");
        GroundSprite(*hover_, "Board/line_hover", {1, 1}, kHover);
        hover_->setActive(false);
    }
}

// Places the line's node on its side of the box and, if it is shown, adds the touch area, sprites,
// sparks and sounds. The position is set for hidden lines too, in fractions of the box, so half a
// box from the centre is the edge.
void BoardView::BuildLine(Line& line, bool shown, float bx, float bz) {
    const bool vertical = line.side == LineSide::Left || line.side == LineSide::Right;
    eng::Node& lineNode = line.node();
    switch (line.side) {
        case LineSide::Left:
            lineNode.setLocalPosition({-0.5f, 0, 0});
            break;
        case LineSide::Right:
            lineNode.setLocalPosition({0.5f, 0, 0});
            break;
        case LineSide::Top:
            lineNode.setLocalPosition({0, 0, 0.5f});
            break;
        case LineSide::Bottom:
            lineNode.setLocalPosition({0, 0, -0.5f});
            break;
    }
    // A hidden line gets no LineView and no touch area. DisplayedLineView relies on that missing
    // view to tell that the neighbour's line is the one on screen.
    if (!shown) {
        lineNode.setTag("HiddenLine");  // its neighbour's line object stands for it
        return;
    }
    const float rise = camera != nullptr ? camera->depthRise : 0.55f;
    const float length = vertical ? bz : bx;
    const float thickness = lineThickness;
    eng::Node& look = lineNode.createChild("look");
    look.setLocalScale({1 / bx, 1, 1 / bz});
    // A ground sprite is foreshortened along Z; a vertical line is the horizontal picture turned a quarter
    // so both kinds keep the same thickness on the screen.
    const eng::Vec2 size =
        vertical ? eng::Vec2{length * rise, thickness / rise} : eng::Vec2{length, thickness / rise};
    const eng::Vec3 turn = vertical ? eng::Vec3{0, 90, 0} : eng::Vec3{};
    // The turn applies to the sprite's node but the offset is in the coordinates of `look`, so the
    // shadow falls in the same direction for vertical and horizontal lines.
    auto place = [&](const char* name, const std::string& picture, eng::Vec2 s, int order, eng::Vec3 offset) {
        eng::Node& n = look.createChild(name);
        n.setLocalEulerAngles(turn);
        n.setLocalPosition(offset);
        return &GroundSprite(n, picture, s, order);
    };
    // The touch area: the whole line and a band on both sides, in the box's proportions.
    auto& tap = lineNode.addComponent<eng::TapArea>();
    const float band = touchWidth;
    // The line's node has the box's scale, so 1 spans the whole side and the band is divided by
    // the box length to keep its world width. With a band of 0.5 and a box 2 wide, the size across
    // is 0.25.
    tap.size = vertical ? eng::Vec2{band / bx, 1} : eng::Vec2{1, band / bz};
    auto& view = lineNode.addComponent<LineView>();
    view.line = &line;
    view.vertical = vertical;
    view.length = length;
    // The slot is the guide that stays visible on an undrawn line; mesh and shadow are created
    // with it but start disabled.
    view.slotRenderer = place("slot", "Board/line_slot", {size.x * 0.8f, size.y}, kSlot, {});
    view.shadowMeshRenderer = place("shadow", lineShadowPictures[0], size, kShadow, {0.06f, 0, -0.1f});
    view.meshRenderer = place("mesh", linePictures[0], size, kLine, {});
    view.meshRenderer->setEnabled(false);
    view.meshPictures = linePictures;
    view.shadowPictures = lineShadowPictures;
    view.shadowMeshRenderer->setEnabled(false);
    eng::Node& fx = look.createChild("lineDrawParticleEffect");
    auto& particles = fx.addComponent<eng::ParticleSystem>();
    particles.picture = "Particles/spark";
    particles.burstCount = 14;
    particles.duration = 0.1f;
    particles.lifetimeMin = 0.35f;
    particles.lifetimeMax = 0.7f;
    particles.speedMin = 1.5f;
    particles.speedMax = 3.5f;
    particles.spreadDegrees = 75;
    particles.gravity = {0, -7, 0};
    particles.startSize = 0.35f;
    particles.endSize = 0.05f;
    particles.sortingOrder = kFx;
    view.lineDrawParticleEffect = &particles;
    view.audioSource = &lineNode.addComponent<eng::AudioSource>();
    // The sounds are drawn once per line here, so a line keeps its own pair until the board is
    // built again.
    view.lineDrawSFX = getLineDrawSFX();
    view.lineHoverSFX = getLineHoverSFX();
    lineViews_.push_back(&view);
}

// The parent must be a box's "look" node, as the offset and sizes are in world units. The shadow
// sorts below the lines and the ball above them and the hover marker, so line ends disappear under
// the pins.
void BoardView::AddPin(eng::Node& parent, const std::string& name, eng::Vec3 local, float scale) {
    eng::Node& pin = parent.createChild(name);
    pin.setLocalPosition(local);
    pin.setLocalScale({scale, scale, 1});
    auto& shadow = pin.createChild("shadow").addComponent<eng::Sprite>();
    shadow.picture = "Board/pin_shadow";
    shadow.size = {pinSize * 1.1f, pinSize * 0.5f};
    shadow.lieOnGround = true;
    shadow.sortingOrder = kShadow;
    shadow.node().setLocalPosition({0.05f, 0, -0.08f});
    auto& ball = pin.addComponent<eng::Sprite>();
    ball.picture = "Board/pin";
    ball.size = {pinSize, pinSize};
    ball.sortingOrder = kPin;
    pins_.push_back(&pin);
}

// Null for a line that was built hidden or has not been built yet; callers must test for it.
LineView* BoardView::ViewOf(const Line& line) const {
    return line.node().getComponent<LineView>();
}

BoxView* BoardView::GetBoxView(XY coordinate) const {
    Box* box = board_ != nullptr ? board_->GetBox(coordinate) : nullptr;
    return box != nullptr ? box->node().getComponent<BoxView>() : nullptr;
}

// Moves the single marker to the line BoardManager reports as hovered, or hides it. Sprite size,
// turn and position change only when the hovered line changes.
void BoardView::FollowHover() {
    if (hover_ == nullptr || board_ == nullptr) {
        return;
    }
    Line* line = board_->hoveredLine;
    // A finger held on a line keeps it hovered, but its marker goes while the human may not move.
    if (line != nullptr && (line->activated || !board_->HoverAllowed())) {
        line = nullptr;
    }
    LineView* view = line != nullptr ? ViewOf(*line) : nullptr;
    if (view == nullptr) {
        hover_->setActive(false);
        // Forgetting the line matters: when the marker is allowed back on the same line, it counts
        // as new and is shown again with its HoverAction.
        hoverShownOn_ = nullptr;
        return;
    }
    if (line != hoverShownOn_) {
        hoverShownOn_ = line;
        const float rise = camera != nullptr ? camera->depthRise : 0.55f;
        auto* sprite = hover_->getComponent<eng::Sprite>();
        // The marker is larger than the line: 1.7 times its thickness... and a little longer.
        const float thick = lineThickness * 1.7f / rise;
        sprite->size = view->vertical ? eng::Vec2{view->length * rise * 1.1f, thick}
                                      : eng::Vec2{view->length * 1.1f, thick};
        hover_->setLocalEulerAngles(view->vertical ? eng::Vec3{0, 90, 0} : eng::Vec3{});
        hover_->setWorldPosition(line->node().worldPosition());
        hover_->setActive(true);
        // Reached once per newly shown line, not every frame, so the hover reaction does not
        // restart while the pointer rests.
        view->HoverAction();
    }
}

// Gives the screen position of a side's middle, taken from the line that is really displayed.
// Without a view it falls back to the box's own line object; with no box or no camera it returns a
// default point.
eng::Vec2 BoardView::ScreenPointOf(XY coordinate, LineSide side) const {
    Box* box = board_ != nullptr ? board_->GetBox(coordinate) : nullptr;
    if (box == nullptr || camera == nullptr) {
        return {};
    }
    LineView* view = DisplayedLineView(coordinate, side);
    const Line* line = view != nullptr ? view->line : &box->GetCorrespondingLine(side);
    return camera->worldToScreen(line->node().worldPosition());
}

// Finds the view that draws a side, whichever of the two boxes owns it. The right side of box (0,
// 0) on a wider board is hidden, so the search goes on to box (1, 0) and its left line. On the
// board's edge the box's own line is the shown one.
LineView* BoardView::DisplayedLineView(XY coordinate, LineSide side) const {
    Box* box = board_ != nullptr ? board_->GetBox(coordinate) : nullptr;
    if (box == nullptr) {
        return nullptr;
    }
    if (LineView* own = ViewOf(box->GetCorrespondingLine(side))) {
        return own;
    }
    if (auto n = BoardManager::GetSpecificSideOfABox(board_->GetBoardMatrix(), coordinate, side)) {
        return ViewOf(board_->GetBox(*n)->GetCorrespondingLine(BoardManager::GetOppositeSideLineSide(side)));
    }
    return nullptr;
}

// Does nothing for a coordinate without a box or before the board's look is built; the other
// highlight calls behave alike.
void BoardView::HighLightBox(XY coord) {
    if (BoxView* v = GetBoxView(coord))
        v->HighLight();
}

void BoardView::StopHighLightBox(XY coord) {
    if (BoxView* v = GetBoxView(coord))
        v->StopHighLight();
}

void BoardView::HighLightLine(XY coord, LineSide lineSide) {
    if (LineView* v = DisplayedLineView(coord, lineSide))
        v->HighLight();
}

// A shared line may be named from either box: a highlight started as the right of (0, 0) can be
// stopped as the left of (1, 0), since both lead to the same view.
void BoardView::StopHighLightLine(XY coord, LineSide lineSide) {
    if (LineView* v = DisplayedLineView(coord, lineSide))
        v->StopHighLight();
}
