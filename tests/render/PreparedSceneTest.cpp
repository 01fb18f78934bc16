// A scene built behind the shown one is drawn once, unseen, when its building ends: its pictures are
// rasterised before it appears, and nothing of it shows until it is let in.
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuild.h"

namespace dc::test {

TEST(PreparedScene, ItsPicturesAreReadyBeforeItAppearsAndItStaysUnseenUntilThen) {
    OffscreenScene o;
    o.writeArt("Fixtures/red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                                   R"(<rect width="200" height="200" fill="#FF0000"/></svg>)");
    eng::SceneManager& scenes = o.harness().engine().scenes();
    scenes.registerSteppedScene("next", [](eng::Scene& scene) -> eng::SceneBuild {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        co_await eng::BuildStep{0.5f};
        eng::Node& picture = canvas.createChild("Red");
        picture.setLocalPosition({640, 360, 0});
        auto& sprite = picture.addComponent<eng::Sprite>();
        sprite.picture = "Fixtures/red";
        sprite.size = {200, 200};
    });
    o.draw();
    const size_t before = o.renderer().resources().cachedPictureCount();
    auto load = scenes.loadSceneAsync("next");
    load->allowSceneActivation = false;
    for (int frame = 0; frame < 8; ++frame) {
        o.draw();
        EXPECT_LT(o.pixel(640, 360).r, 200) << "frame " << frame << ": the scene shows before it is let in";
    }
    ASSERT_FLOAT_EQ(load->progress, 0.9f);
    const size_t prepared = o.renderer().resources().cachedPictureCount();
    EXPECT_GT(prepared, before);

    load->allowSceneActivation = true;
    o.draw();  // the switch
    o.draw();
    EXPECT_GT(o.pixel(640, 360).r, 200);
    EXPECT_EQ(o.renderer().resources().cachedPictureCount(), prepared) << "drawn from the prepared pictures";
}

}  // namespace dc::test
