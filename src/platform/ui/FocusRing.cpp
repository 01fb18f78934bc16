// The focus ring's pieces: four corner pictures and three bands on each side.
#include "platform/ui/FocusRing.h"

#include "platform/core/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace eng {
namespace {

// From the outside in: glow, gold band, dark edge (widths in logical pixels), as in the corner picture.
constexpr float kBands[3][2] = {{0, 7}, {7, 12}, {12, 13.5f}};
// In the order of kBands; awake() picks the colour by (i - 4) % 3.
const Color kBandColours[3] = {Color(1.0f, 0.95f, 0.66f, 0.5f), Color(1.0f, 0.82f, 0.25f, 1.0f),
                               Color(0.23f, 0.14f, 0.06f, 0.8f)};

}  // namespace

// Pieces 0 to 3 are the corners and 4 to 15 the bands, three for each side; surround() relies on
// this order. The node ends up inactive, in step with shown_ being false.
void FocusRing::awake() {
    for (int i = 0; i < 16; ++i) {
        Node& piece = node().createChild("RingPiece");
        Sprite& sprite = piece.addComponent<Sprite>();
        sprite.pivot = {0, 0};
        sprite.sortingOrder = 1;
        if (i < 4) {
            sprite.picture = "UI/focusRingCorner";
            sprite.pivot = {0.5f, 0.5f};  // a flipped picture turns about its pivot
            sprite.size = {kCorner, kCorner};
            // One picture serves all corners: 0 is top left, 1 top right, 2 bottom left, 3 bottom
            // right.
            sprite.flipX = i == 1 || i == 3;
            sprite.flipY = i >= 2;
        } else {
            sprite.color = kBandColours[(i - 4) % 3];
        }
        pieces_[static_cast<size_t>(i)] = &sprite;
    }
    node().setActive(false);
}

void FocusRing::onDestroy() {
    onGone.raise();
}

void FocusRing::place(int piece, Vec2 at, Vec2 size) {
    Sprite& sprite = *pieces_[static_cast<size_t>(piece)];
    sprite.node().setLocalPosition({at.x, at.y, 0});
    sprite.size = size;
}

void FocusRing::surround(Vec2 topLeft, Vec2 size) {
    // 2 + 13.5 = 15.5, which leaves kGap between the area and the dark edge. An area of 100 by 60
    // gets an outer size of 131 by 91.
    const float pad = kGap + kBands[2][1];
    const Vec2 at{topLeft.x - pad, topLeft.y - pad};
    const Vec2 outer{size.x + 2 * pad, size.y + 2 * pad};
    // shown_ is tested too, since after hide() the same rectangle must still switch the node on.
    if (shown_ && at == at_ && outer == size_) {
        return;
    }
    at_ = at;
    size_ = outer;
    shown_ = true;
    const float c = kCorner, h = c * 0.5f;
    place(0, {at.x + h, at.y + h}, {c, c});
    place(1, {at.x + outer.x - h, at.y + h}, {c, c});
    place(2, {at.x + h, at.y + outer.y - h}, {c, c});
    place(3, {at.x + outer.x - h, at.y + outer.y - h}, {c, c});
    // Clamped so that an outer side under 48, two corners, gives bands of no length instead of a
    // negative one.
    const float across = std::max(0.0f, outer.x - 2 * c), down = std::max(0.0f, outer.y - 2 * c);
    for (int band = 0; band < 3; ++band) {
        const float from = kBands[band][0], width = kBands[band][1] - from;
        // The gold band, 1, takes pieces 5, 8, 11 and 14.
        const int first = 4 + band;  // top, bottom, left, right at steps of three
        place(first, {at.x + c, at.y + from}, {across, width});
        // Mirrored from the far edge: with an outer height of 91 the gold band runs from 79 to 84,
        // 7 short of the bottom.
        place(first + 3, {at.x + c, at.y + outer.y - from - width}, {across, width});
        place(first + 6, {at.x + from, at.y + c}, {width, down});
        place(first + 9, {at.x + outer.x - from - width, at.y + c}, {width, down});
    }
    node().setActive(true);
}

void FocusRing::hide() {
    if (shown_) {
        shown_ = false;
        node().setActive(false);
    }
}

}  // namespace eng
