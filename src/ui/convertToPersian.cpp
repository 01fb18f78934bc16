// Shaping a label's own text.
#include "ui/convertToPersian.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "ui/ShapedLabel.h"

// Hands the label its own text through ShapedLabel; a node without a label stays untouched.
void convertToPersian::DoConversion() {
    if (auto* label = node().getComponent<eng::Label>())
        ShapedLabel::Show(*label, label->text);
}
