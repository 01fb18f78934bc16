// A scene built behind the shown one is drawn once, unseen, when its building ends: its pictures are
// rasterised before it appears, and nothing of it shows until it is let in.
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuild.h"

namespace dc::test {
namespace {

// The next scene's one picture: the red square in the middle of the screen.
void AddRedSquare(eng::Node& canvas) {
    eng::Node& picture = canvas.createChild("Red");
    picture.setLocalPosition({640, 360, 0});
    auto& sprite = picture.addComponent<eng::Sprite>();
    sprite.picture = "Fixtures/red";
    sprite.size = {200, 200};
}

}  // namespace

TEST(PreparedScene, ItsPicturesAreReadyBeforeItAppearsAndItStaysUnseenUntilThen) {
    OffscreenScene o;
    o.writeArt("Fixtures/red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                                   R"(<rect width="200" height="200" fill="#FF0000"/></svg>)");
    eng::SceneManager& scenes = o.harness().engine().scenes();
    scenes.registerSteppedScene("next", [](eng::Scene& scene) -> eng::SceneBuild {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        co_await eng::BuildStep{0.5f};
        AddRedSquare(canvas);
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

// Once the prepared scene is shown, the pictures only the scene before it drew are freed (a menu's
// pictures do not stay in memory through the match), while the new scene's and the ones both share
// stay: nothing is rasterised again.
TEST(PreparedScene, ThePicturesOnlyTheSceneBeforeDrewAreFreedWhenItIsShown) {
    OffscreenScene o;
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                               R"(<rect width="200" height="200" fill="#FF0000"/></svg>)";
    o.writeArt("Fixtures/red.svg", square);
    o.writeArt("Fixtures/old.svg", square);
    auto addSprite = [](eng::Node& canvas, const char* picture, float x) {
        eng::Node& node = canvas.createChild(picture);
        node.setLocalPosition({x, 360, 0});
        auto& sprite = node.addComponent<eng::Sprite>();
        sprite.picture = picture;
        sprite.size = {200, 200};
    };
    eng::Node& oldCanvas = o.addCanvas();
    addSprite(oldCanvas, "Fixtures/old", 300);
    addSprite(oldCanvas, "Fixtures/red", 640);
    eng::SceneManager& scenes = o.harness().engine().scenes();
    scenes.registerSteppedScene("next", [&](eng::Scene& scene) -> eng::SceneBuild {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        co_await eng::BuildStep{0.5f};
        addSprite(canvas, "Fixtures/red", 640);
    });
    o.draw();
    eng::ResourceStore& store = o.renderer().resources();
    const size_t shown = store.cachedPictureBytes();
    ASSERT_EQ(shown, 2u * 200 * 200 * 4);
    auto load = scenes.loadSceneAsync("next");
    for (int frame = 0; frame < 12 && !load->isDone; ++frame) {
        o.draw();
    }
    ASSERT_TRUE(load->isDone);
    o.draw();
    EXPECT_GT(o.pixel(640, 360).r, 200);
    EXPECT_EQ(store.cachedPictureBytes(), shown / 2) << "the old scene's own picture is still held";
    const SDL_Texture* red = store.picture("Fixtures/red", 200, 200).texture;
    o.draw();
    EXPECT_EQ(store.picture("Fixtures/red", 200, 200).texture, red);
}

// A scene that makes its dialogs ready while it is built (a template kept outside the scene, drawn only
// when a dialog opens): those pictures stay when the scene is shown, so the first opening rasterises
// nothing.
TEST(PreparedScene, PicturesMadeReadyWhileItIsBuiltStayWhenItIsShown) {
    OffscreenScene o;
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                               R"(<rect width="200" height="200" fill="#FF0000"/></svg>)";
    o.writeArt("Fixtures/red.svg", square);
    o.writeArt("Fixtures/dialog.svg", square);
    eng::Node dialogTemplate("Dialog");
    auto& panel = dialogTemplate.addComponent<eng::Sprite>();
    panel.picture = "Fixtures/dialog";
    panel.size = {300, 150};
    eng::SceneManager& scenes = o.harness().engine().scenes();
    scenes.registerSteppedScene("next", [&](eng::Scene& scene) -> eng::SceneBuild {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        co_await eng::BuildStep{0.5f};
        AddRedSquare(canvas);
        o.harness().engine().renderer().prepare(dialogTemplate);
    });
    o.draw();
    eng::ResourceStore& store = o.renderer().resources();
    auto load = scenes.loadSceneAsync("next");
    for (int frame = 0; frame < 12 && !load->isDone; ++frame) {
        o.draw();
    }
    ASSERT_TRUE(load->isDone);
    o.draw();
    o.draw();
    EXPECT_EQ(store.cachedPictureBytes(), (200u * 200 + 300u * 150) * 4) << "the dialog's picture was freed";
}

// The loading screen comes straight after the menu (loaded at once, not prepared): on its first frame
// the menu's pictures, the ones its dialogs had made ready too, are freed, so that the match built
// behind the loading screen never shares memory with the menu.
TEST(PreparedScene, TheScenesBeforeALoadingScreenLeaveNoPictureOnceTheNextSceneIsBuiltBehindIt) {
    OffscreenScene o;
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                               R"(<rect width="200" height="200" fill="#FF0000"/></svg>)";
    for (const char* name : {"menu", "menuDialog", "bar", "match"}) {
        o.writeArt(std::string("Fixtures/") + name + ".svg", square);
    }
    auto addSprite = [](eng::Node& parent, const std::string& picture) -> eng::Node& {
        eng::Node& node = parent.createChild(picture);
        node.setLocalPosition({640, 360, 0});
        auto& sprite = node.addComponent<eng::Sprite>();
        sprite.picture = "Fixtures/" + picture;
        sprite.size = {200, 200};
        return node;
    };
    // The menu: a picture on screen and a dialog made ready but not open.
    eng::Node& menu = o.addCanvas();
    addSprite(menu, "menu");
    eng::Node& dialog = addSprite(menu, "menuDialog");
    o.renderer().prepare(dialog);
    dialog.setActive(false);
    o.draw();
    ASSERT_EQ(o.renderer().resources().cachedPictureCount(), 2u);

    eng::SceneManager& scenes = o.harness().engine().scenes();
    scenes.registerScene("loading", [&](eng::Scene& scene) {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        addSprite(canvas, "bar");
    });
    scenes.registerSteppedScene("match", [&](eng::Scene& scene) -> eng::SceneBuild {
        eng::Node& canvas = scene.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        co_await eng::BuildStep{0.5f};
        addSprite(canvas, "match");
    });
    scenes.loadScene("loading");
    o.draw();  // the switch
    o.draw();  // the loading screen's first frame
    EXPECT_EQ(o.renderer().resources().cachedPictureCount(), 1u) << "only the loading screen's bar";

    auto load = scenes.loadSceneAsync("match");
    load->allowSceneActivation = false;
    for (int frame = 0; frame < 8; ++frame) {
        o.draw();
    }
    ASSERT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_EQ(o.renderer().resources().cachedPictureCount(), 2u) << "the bar and the match's picture";
    load->allowSceneActivation = true;
    o.draw();
    o.draw();
    EXPECT_GT(o.pixel(640, 360).r, 200);
    EXPECT_EQ(o.renderer().resources().cachedPictureCount(), 1u) << "the match's picture alone";
}

}  // namespace dc::test
