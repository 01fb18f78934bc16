// A grid that lays out its active children in rows or columns of fixed cells, again whenever a child
// is added, removed, shown or hidden, or when asked to.
#pragma once

#include "platform/scene/Component.h"

namespace eng {

class Grid : public Cloneable<Grid> {
public:
    enum class Arrangement { Horizontal, Vertical };  // fill rows first, or columns first

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 100;     // node units (logical pixels under a Canvas)
    float cellHeight = 100;    // rows go down the screen under a Canvas
    int maxPerLine = 0;        // 0: one line
    bool centred = true;       // the cells' block is centred on the node; else it starts at the node
    bool hideInactive = true;  // inactive children take no cell

    // Lays out now.
    void reposition();
    void start() override { reposition(); }
    void update() override;

private:
    size_t signature() const;
    size_t lastSignature_ = 0;
};

}  // namespace eng
