// The splash scene's picture: one of its pictures, chosen at random each time the scene starts.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {
class Sprite;
}

class RandomSplash : public eng::Component {
public:
    eng::Sprite* uiTexture = nullptr;
    std::vector<std::string> splashTextures;  // picture paths, at least one

    void start() override;
};
