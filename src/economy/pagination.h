// The row of page bullets under the army carousel: one per card, the current one bright and larger.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace eng {
class Node;
}

class pagination : public eng::Component {
public:
    // Settings.
    const eng::Node* pageBulletInstance = nullptr;  // template of one bullet (a sprite)
    float changePageAnimationTime = 0.3f;           // seconds

    std::vector<eng::Node*> pageBulletGOs;

    void setPageCount(int pageCount);
    // Past the last bullet nothing changes.
    void setCurrentPageIndex(int idx);
    void turnOnBullet(int idx);
    void rearrangeGrid();
};
