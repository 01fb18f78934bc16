// Shapes, once when its node starts, whatever text the label on the node holds, so that Persian written into
// a template shows joined and right to left.
#pragma once

#include "platform/scene/Component.h"

class convertToPersian : public eng::Cloneable<convertToPersian> {
public:
    void start() override { DoConversion(); }
    void DoConversion();
};
