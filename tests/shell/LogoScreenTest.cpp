// The logo scene: its pictures fade in after the first delay, and the splash screen follows the fade
// directly, also when a picture is missing or there is none.
#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/LogoScene.h"
#include "shell/LogoScreen.h"
#include "support/HeadlessHarness.h"

using dc::test::HeadlessHarness;

namespace {

// Runs the logo scene on the headless engine, where time moves only when a test advances it. The
// fixture registers an almost empty "splashScreen" before each test body, so the logo's scene
// change has a target, and the tests poll the active scene's name to see it arrive. One test loads
// the real scene and measures its timing; the parameterized one builds a bare scene by hand.
struct LogoTest : ::testing::Test {
    HeadlessHarness h;
    void SetUp() override {
        h.engine().scenes().registerScene("splashScreen",
                                          [](eng::Scene& s) { s.root().createChild("Splash"); });
    }
    std::string active() { return h.engine().scenes().activeSceneName(); }
};

}  // namespace

TEST_F(LogoTest, TheLogoFadesInAfterTheFirstDelayAndTheSplashFollowsTheExtraDelay) {
    h.loadScene(LogoScene::kName, LogoScene::build);
    auto* logo = h.root().find("LogoScreen")->getComponent<LogoScreen>();
    eng::Sprite* picture = logo->tweenThese.at(0);
    // The sum comes from the component's own fields, so retuning a delay in the scene does not
    // break the test.
    const double expected = logo->firstDelay + logo->tweenDuration + logo->extraDelayAfterTween;
    const double opened = h.engine().clock().time();
    // Stops just short of the first delay, where the picture must still be fully transparent.
    h.advance(logo->firstDelay - 0.05);
    EXPECT_FLOAT_EQ(picture->color.a, 0);
    // The 0.05 completes the first delay; half the tween then puts alpha near 0.5.
    h.advance(0.05 + logo->tweenDuration / 2);
    EXPECT_NEAR(picture->color.a, 0.5f, 0.05f);
    // The 5 is a limit in seconds, not a wait: the run stops as soon as the splash screen is
    // active.
    ASSERT_TRUE(h.advanceUntil([&] { return active() == "splashScreen"; }, 5));
    const double took = h.engine().clock().time() - opened;
    EXPECT_NEAR(took, expected, 0.05);
}

struct MissingPictureCase {
    const char* name;
    bool withPicture;
};

class LogoWithoutPictures : public LogoTest, public ::testing::WithParamInterface<MissingPictureCase> {};

TEST_P(LogoWithoutPictures, StillMovesOnToTheSplashScreen) {
    const bool withPicture = GetParam().withPicture;
    h.loadScene("bare-logo", [withPicture](eng::Scene& s) {
        auto& logo = s.root().createChild("LogoScreen").addComponent<LogoScreen>();
        if (withPicture) {
            auto& sprite = s.root().createChild("Logo").addComponent<eng::Sprite>();
            sprite.picture = "UI/noSuchPicture";
            // Without this entry tweenThese stays empty, which is the second case.
            logo.tweenThese.push_back(&sprite);
        }
    });
    EXPECT_TRUE(h.advanceUntil([&] { return active() == "splashScreen"; }, 5));
}

INSTANTIATE_TEST_SUITE_P(Logo, LogoWithoutPictures,
                         ::testing::Values(MissingPictureCase{"APictureThatDoesNotExist", true},
                                           MissingPictureCase{"NoPictureAtAll", false}),
                         [](const auto& info) { return std::string(info.param.name); });
