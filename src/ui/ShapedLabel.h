// Text of the game's own (names, localized texts) put into a label for display.
#pragma once

#include <string_view>

namespace eng {
class Label;
}

class ShapedLabel {
public:
    // Shows `logical` (UTF-8, logical order) shaped in `label`, and has the label wrap it from its right end
    // when it reads right to left, so that a wrapped Persian name or sentence still starts on the top line.
    static void Show(eng::Label& label, std::string_view logical);
};
