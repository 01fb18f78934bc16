// The default parent of a scene's dialogs is that scene's "UI Root", also while the scene is still built
// behind another one (the loading screen) and not yet the active scene.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneBuild.h"
#include "support/HeadlessHarness.h"
#include "ui/DialogManager.h"

TEST(DialogManager, TheDefaultRootIsTheManagersOwnSceneEvenBeforeItIsActive) {
    dc::test::HeadlessHarness h;
    eng::Node* seenRoot = nullptr;
    eng::Node* uiRoot = nullptr;
    h.engine().scenes().registerSteppedScene("next", [&](eng::Scene& scene) -> eng::SceneBuild {
        uiRoot = &scene.root().createChild("UI Root");
        auto& manager = uiRoot->createChild("DialogManager").addComponent<DialogManager>();
        seenRoot = manager.DefaultRoot();
        co_return;
    });
    auto load = h.engine().scenes().loadSceneAsync("next");
    h.advanceUntil([&] { return load->isDone; }, 2);
    ASSERT_NE(uiRoot, nullptr);
    EXPECT_EQ(seenRoot, uiRoot);
}
