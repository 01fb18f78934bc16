// Text on a node, drawn left to right by the text backend with the fonts of the label's chain.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Label : public Cloneable<Label> {
public:
    std::string text;              // UTF-8; Persian text is shaped before it is set here
    std::string font = "Regular";  // a font chain name: "Regular" or "Bold"
    float fontSize = 28;           // logical pixels
    Color color = Color::black();
    TextAlign align = TextAlign::Center;
    TextVAlign verticalAlign = TextVAlign::Middle;
    Color outlineColor = Color::clear();
    float outlineWidth = 0;  // logical pixels; 0 for none
    float maxWidth = 0;      // wrap width in logical pixels; 0 for one line per '\n'
    // The text (in display order) reads right to left: a wrapped line's first words are at its right end.
    bool wrapFromRightEnd = false;
    float fitWidth = 0;  // logical pixels: wider text is drawn smaller so that it fits; 0 for no limit
    int sortingOrder = 0;
};

}  // namespace eng
