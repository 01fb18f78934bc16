// Tolmek's speech bubble in the guided first match: the bubble is shown while one of its texts is, and
// the mascot while he has something to say or the scripted lines are not all played.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace eng {
class Node;
}

class TutorialBubble : public eng::Component {
public:
    eng::Node* bubble = nullptr;
    eng::Node* mascot = nullptr;
    std::vector<eng::Node*> texts;

    void update() override;
};
