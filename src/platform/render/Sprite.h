// A picture on a node: by atlas sprite name or by resource path, tinted, sized and sorted.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Sprite : public Cloneable<Sprite> {
public:
    // A resource path under assets/art without extension ("DotsAndBoxes/Themes/Arenas/1"), or an atlas
    // sprite name that the resource store maps to one. Empty draws a plain rectangle in the tint colour.
    std::string picture;
    Color color = Color::white();  // tint, multiplied with the picture; alpha fades it
    // Size in the node's space: world units in the battlefield, logical pixels under a Canvas.
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the picture's left and top
    int sortingOrder = 0;    // higher draws later (on top); depth decides between equal orders in the world
    bool flipX = false;
    bool flipY = false;
    // World sprites normally stand upright facing the camera; ground sprites lie flat on the X-Z plane.
    bool lieOnGround = false;
};

}  // namespace eng
