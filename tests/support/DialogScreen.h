// A headless screen for dialog tests: the match controller with the stored player, a canvas "UI Root"
// with the scene's DialogManager and its dimmed background, and helpers to tap a node on screen.
#pragma once

#include "match/GameplayManager.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "ui/DialogManager.h"

namespace dc::test {

class DialogScreen {
public:
    // Needs the working database (TestDatabase) to be open.
    explicit DialogScreen(HeadlessHarness& harness);

    GameplayManager& gameplay() { return *gameplay_; }
    Player& playerOne() { return *gameplay_->GetPlayer(PlayersSide::PlayerOne); }
    DialogManager& dialogs() { return *dialogs_; }
    eng::Node& uiRoot() { return *uiRoot_; }

    // A press and release at the node's place on screen.
    void Tap(const eng::Node& node);
    // A press at `from` moved in steps of `step` pixels `steps` times, then released.
    void Drag(eng::Vec2 from, eng::Vec2 step, int steps);

private:
    HeadlessHarness& harness_;
    GameplayManager* gameplay_ = nullptr;
    DialogManager* dialogs_ = nullptr;
    eng::Node* uiRoot_ = nullptr;
};

}  // namespace dc::test
