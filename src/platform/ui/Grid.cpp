// Grid layout.
#include "platform/ui/Grid.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Node.h"

namespace eng {

// Places the node's children in cells and does so again when the set of children changes. update()
// compares a hash of their addresses, order, active and destroyed flags with the one reposition()
// stored last. Cell sizes and the other settings are not part of the hash, so changing them needs
// a call to reposition().
size_t Grid::signature() const {
    size_t h = node().childCount() * 1315423911u;
    for (size_t i = 0; i < node().childCount(); ++i) {
        const Node& c = node().child(i);
        h = h * 31 + reinterpret_cast<size_t>(&c) + (c.activeSelf() ? 1 : 0) + (c.destroyed() ? 2 : 0);
    }
    return h;
}

void Grid::update() {
    if (signature() != lastSignature_) {
        reposition();
    }
}

void Grid::reposition() {
    lastSignature_ = signature();
    std::vector<Node*> cells;
    for (size_t i = 0; i < node().childCount(); ++i) {
        Node& c = node().child(i);
        if (!c.destroyed() && (!hideInactive || c.activeSelf())) {
            cells.push_back(&c);
        }
    }
    if (cells.empty()) {
        return;
    }
    const int count = static_cast<int>(cells.size());
    const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
    // Rounded up: 7 cells at 3 per line give (7 + 2) / 3 = 3 lines. perLine is at least 1 here, as
    // empty lists have returned.
    const int lines = (count + perLine - 1) / perLine;
    const bool rows = arrangement == Arrangement::Horizontal;
    const int columns = rows ? perLine : lines;
    const int rowCount = rows ? lines : perLine;
    // Three columns of 100 start at -100 and end at 100.
    const float offsetX = centred ? -(columns - 1) * cellWidth / 2 : 0;
    const float offsetY = centred ? -(rowCount - 1) * cellHeight / 2 : 0;
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine, across = i / perLine;
        const int column = rows ? along : across;
        const int row = rows ? across : along;
        // Starts from the old position to keep the child's z.
        Vec3 p = cells[i]->localPosition();
        p.x = offsetX + column * cellWidth;
        p.y = offsetY + row * cellHeight;
        cells[i]->setLocalPosition(p);
    }
}

}  // namespace eng
