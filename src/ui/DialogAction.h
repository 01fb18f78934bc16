// A clickable object's list of actions, run in the order added when it is clicked. A button on the same
// node delivers its clicks here.
#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class DialogAction : public eng::Cloneable<DialogAction> {
public:
    eng::Event<> actionMethod;

    DialogAction() = default;
    // A copy starts without actions: they belong to the dialog that built the original.
    DialogAction(const DialogAction& other) : eng::Cloneable<DialogAction>(other) {}

    void OnClick() { actionMethod.raise(); }

    void awake() override { connectToTapArea(); }
    void start() override { connectToTapArea(); }

private:
    // Clicks arrive through the tap area on the same node, whichever of the two was added first.
    void connectToTapArea();
    bool connected_ = false;
};
