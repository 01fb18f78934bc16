// Tells the match controller that the match scene is ready, once, when the scene starts.
#pragma once

#include "platform/scene/Component.h"

class GamePlaySceneLoaded : public eng::Component {
public:
    void start() override;
};
