// A button that opens a dialog beside itself.
#pragma once

#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"

namespace eng {
class Node;
}

class dialogLuncher : public eng::Cloneable<dialogLuncher> {
public:
    DialogTypes dialogType = DialogTypes::settingDialog;
    eng::Node* _parent = nullptr;  // empty: the button's own parent

    void awake() override;
    void OnClick();
};
