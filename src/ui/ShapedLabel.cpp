// Shaped text and its wrapping direction, set together.
#include "ui/ShapedLabel.h"

#include "platform/render/Label.h"
#include "ui/PersianShaper.h"

void ShapedLabel::Show(eng::Label& label, std::string_view logical) {
    label.text = PersianShaper::Shape(logical);
    label.wrapFromRightEnd = PersianShaper::ReadsRightToLeft(logical);
}
