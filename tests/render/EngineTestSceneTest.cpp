// The engine test scene drawn offscreen: its pictures load, its live button answers a tap.
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "platform/core/Paths.h"
#include "platform/render/Label.h"
#include "platform/ui/Button.h"
#include "scenes/EngineTestScene.h"

namespace {

// Builds the engine test scene with the real art folder in place of the helper's private one,
// draws it, and then taps its live button. The warnings are read after the draw, since that is
// when pictures and glyphs are needed.
TEST(EngineTestScene, DrawsWithoutMissingPicturesOrGlyphsAndCountsClicksOnItsLiveButton) {
    dc::test::OffscreenScene scene;
    scene.renderer().resources().setArtFolder(eng::Paths::asset("art/"));
    scene.harness().loadScene(EngineTestScene::kName, EngineTestScene::build);
    scene.draw();
    EXPECT_EQ(scene.warnings(), std::vector<std::string>{});
    // The frame has 1280 * 720 = 921600 pixels, so more than half must be lit; a blank frame
    // fails.
    EXPECT_GT(scene.countBright(0, 0, 1280, 720, 60), 500000);
    eng::Node* button = scene.root().findDeep("ButtonNormal");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getComponent<eng::Button>()->state(), eng::Button::State::Normal);
    EXPECT_EQ(scene.root().findDeep("ButtonDisabled")->getComponent<eng::Button>()->state(),
              eng::Button::State::Disabled);
    scene.harness().engine().input().pointerDown(0, {380, 640});
    // A frame has to run between press and release for the pressed state to be seen.
    scene.harness().advanceFrames(1);
    EXPECT_EQ(button->getComponent<eng::Button>()->state(), eng::Button::State::Pressed);
    scene.harness().engine().input().pointerUp(0, {380, 640});
    scene.harness().advanceFrames(1);
    EXPECT_EQ(scene.root().findDeep("Clicks")->getComponent<eng::Label>()->text, "Clicks: 1");
}

}  // namespace
