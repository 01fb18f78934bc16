// Keeps its element alive across scene changes from the moment it starts.
#pragma once

#include "platform/scene/Component.h"

class SurviveSceneChanges : public eng::Component {
public:
    void start() override;
};
