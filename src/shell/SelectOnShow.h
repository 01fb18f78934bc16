// Makes its element the selected one of the user-interface input each time it is shown: a text field
// takes the keyboard as soon as its dialog opens.
#pragma once

#include "platform/scene/Component.h"

class SelectOnShow : public eng::Cloneable<SelectOnShow> {
public:
    void onEnable() override;
};
