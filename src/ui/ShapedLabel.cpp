// Shaped text and its wrapping direction, set together.
#include "ui/ShapedLabel.h"

#include <string>
#include <utility>

#include "platform/render/Label.h"
#include "ui/PersianShaper.h"

void ShapedLabel::Show(eng::Label& label, std::string_view logical) {
    // Both are worked out before the label changes: `logical` may be the label's own text.
    const bool rightToLeft = PersianShaper::ReadsRightToLeft(logical);
    std::string shaped = PersianShaper::Shape(logical);
    label.text = std::move(shaped);
    label.wrapFromRightEnd = rightToLeft;
}
