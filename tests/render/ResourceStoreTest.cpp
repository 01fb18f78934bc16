// The picture store: names, files, rasterising at the drawn size, and damaged or missing pictures.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "OffscreenScene.h"
#include "platform/device/ResourceStore.h"
#include "platform/render/Sprite.h"
#include "support/PngBytes.h"

namespace {

using dc::test::OffscreenScene;

const char* const kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' "
    "fill='#ff0000'/></svg>";

// A real PNG of one opaque green pixel.
std::string greenPng() {
    return dc::test::PngBytes(1, 1, 0, 255, 0);
}

eng::Sprite& addSprite(eng::Node& parent, const std::string& picture) {
    eng::Node& n = parent.createChild("Sprite");
    n.setLocalPosition({640, 360, 0});
    auto& s = n.addComponent<eng::Sprite>();
    s.size = {100, 100};
    s.picture = picture;
    return s;
}

TEST(ResourceStore, ResolvesAtlasNamesAndLeavesPathsAsTheyAre) {
    eng::ResourceStore store;
    store.registerSprite("btn_gold", "UI/Buttons/gold");
    EXPECT_EQ(store.resolve("btn_gold"), "UI/Buttons/gold");
    EXPECT_EQ(store.resolve("DotsAndBoxes/Themes/Arenas/1"), "DotsAndBoxes/Themes/Arenas/1");
}

TEST(ResourceStore, FindsABareSpriteNameInTheAtlasFolderUnlessTheTableSaysOtherwise) {
    OffscreenScene scene;
    scene.writeArt("UI/Flag_13.svg", kSvg);
    scene.writeArt("Other/coin.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_NE(store.findFile("Flag_13").find("UI/Flag_13.svg"), std::string::npos);
    EXPECT_EQ(store.findFile("coin"), "");
    store.registerSprite("coin", "Other/coin");
    EXPECT_NE(store.findFile("coin").find("Other/coin.svg"), std::string::npos);
    store.setAtlasFolder("");
    EXPECT_EQ(store.findFile("Flag_13"), "");
}

TEST(ResourceStore, ReadsAnAtlasTableAndRejectsOneThatIsNotAnObject) {
    OffscreenScene scene;
    scene.writeArt("atlas.json", R"({"coin": "UI/coin", "flag_1": "Flags/1", "bad": 3})");
    scene.writeArt("broken.json", "[1, 2");
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_TRUE(store.loadAtlasTable(store.artFolder() + "atlas.json"));
    EXPECT_EQ(store.resolve("coin"), "UI/coin");
    EXPECT_EQ(store.resolve("bad"), "bad");
    EXPECT_FALSE(store.loadAtlasTable(store.artFolder() + "broken.json"));
    EXPECT_FALSE(store.loadAtlasTable(store.artFolder() + "none.json"));
}

TEST(ResourceStore, PrefersSvgOverPngAndKeepsPathsInsideTheArtFolder) {
    OffscreenScene scene;
    scene.writeArt("Both/pic.svg", kSvg);
    scene.writeArt("Both/pic.png", greenPng());
    scene.writeArt("Only/pic.png", greenPng());
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_NE(store.findFile("Both/pic").find("pic.svg"), std::string::npos);
    EXPECT_NE(store.findFile("Only/pic").find("pic.png"), std::string::npos);
    EXPECT_EQ(store.findFile("../art/Both/pic"), "");
    EXPECT_EQ(store.findFile("/etc/passwd"), "");
    EXPECT_FALSE(store.exists("Nothing/here"));
}

TEST(ResourceStore, RasterisesAnSvgAtTheDrawnSizeOnceAndCachesIt) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    const eng::Picture& a = store.picture("Pics/red", 100, 50);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.width, 100);
    EXPECT_EQ(a.height, 50);
    EXPECT_EQ(store.picture("Pics/red", 100, 50).texture, a.texture);
    EXPECT_EQ(store.cachedPictureCount(), 1u);
    int w = 0, h = 0;
    EXPECT_TRUE(store.naturalSize("Pics/red", w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
}

TEST(ResourceStore, ServesAScaleTweenFromFewRastersAndGivesASizeDrawnForLongerItsOwn) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    // A scale tween asks for a new size every frame: each is served by a raster near its size.
    for (int size = 40; size < 100; ++size) {
        const eng::Picture& p = store.picture("Pics/red", size, size / 2);
        ASSERT_FALSE(p.empty());
        EXPECT_GE(p.width, size * 3 / 4) << size;
        EXPECT_LE(p.width, size * 2) << size;
    }
    EXPECT_LT(store.cachedPictureCount(), 8u);
    EXPECT_EQ(store.picture("Pics/red", 40, 20).width, 40);  // sizes rasterised stay exact
    // A size drawn frame after frame (the tween has ended there) gets its own raster.
    const eng::Picture* rest = nullptr;
    for (int frame = 0; frame < 40; ++frame) {
        rest = &store.picture("Pics/red", 97, 48);
        store.endFrame();
    }
    EXPECT_NEAR(rest->width, 97, 1);  // the rasteriser keeps the picture's 2:1 shape
    EXPECT_EQ(rest->height, 48);
}

TEST(ResourceStore, ASizeThatComesBackForAFewFramesAtATimeIsNotRasterisedButAPreparedOneIsAtOnce) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_EQ(store.preparePicture("Pics/red", 200, 100).width, 200);
    // Made ready beside a near raster, a dialog's size at rest is still rasterised exactly.
    EXPECT_EQ(store.preparePicture("Pics/red", 180, 110).width, 180);
    const size_t prepared = store.cachedPictureCount();
    // The same dialog grown open fifty times, ten frames each: its passing sizes borrow the rasters made.
    for (int opening = 0; opening < 50; ++opening) {
        for (int frame = 0; frame < 10; ++frame) {
            const int size = 150 + 5 * frame;
            EXPECT_FALSE(store.picture("Pics/red", size, size / 2).empty());
            store.endFrame();
        }
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_EQ(store.picture("Pics/red", 200, 100).width, 200);
            store.endFrame();
        }
    }
    EXPECT_EQ(store.cachedPictureCount(), prepared);
}

// A dialog grows open from nothing: its first frames, far smaller than its size at rest, are drawn from
// the raster made ready for that size instead of being rasterised in those frames (a smaller picture of
// another shape is still made for itself).
TEST(ResourceStore, ADialogGrowingFromNothingIsDrawnFromTheRasterMadeReadyForItsFullSize) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    ASSERT_EQ(store.preparePicture("Pics/red", 800, 400).width, 800);
    for (int frame = 1; frame <= 10; ++frame) {
        const int width = 80 * frame;
        EXPECT_EQ(store.picture("Pics/red", width, width / 2).width, 800) << "frame " << frame;
        store.endFrame();
    }
    EXPECT_EQ(store.cachedPictureCount(), 1u);
    EXPECT_EQ(store.picture("Pics/red", 100, 100).width, 100);
}

// Pictures drawn at ever new sizes and shapes (a camera zoom, stretched bars, many matches in a row)
// must not pile up: past the budget the least recently drawn ones go, and what is drawn now stays.
TEST(ResourceStore, KeepsItsPicturesWithinTheBudgetByFreeingTheLeastRecentlyDrawn) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    scene.writeArt("Pics/other.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    const size_t budget = 400 * 1024;  // above the largest step drawn (384 x 192) and the kept one
    store.setPictureBudget(budget);
    const eng::Picture& kept = store.picture("Pics/other", 100, 100);  // 40 KB, drawn all along
    const SDL_Texture* keptTexture = kept.texture;
    for (int w = 60; w < 300; w += 7) {
        for (int h = 30; h < 200; h += 40) {
            ASSERT_FALSE(store.picture("Pics/red", w, h).empty());
            ASSERT_LE(store.cachedPictureBytes(), budget) << w << "x" << h;
            EXPECT_EQ(store.picture("Pics/other", 100, 100).texture, keptTexture);
        }
    }
    // The last ones drawn are still there (no new texture for them).
    const eng::Picture& last = store.picture("Pics/red", 291, 190);
    EXPECT_EQ(store.picture("Pics/red", 291, 190).texture, last.texture);
    // A smaller budget frees at once; a single picture larger than the budget is still drawn.
    store.setPictureBudget(0);
    EXPECT_EQ(store.cachedPictureBytes(), 0u);
    EXPECT_FALSE(store.picture("Pics/red", 300, 300).empty());
    const size_t side = static_cast<size_t>(eng::ResourceStore::sizeStep(300));
    EXPECT_EQ(store.cachedPictureBytes(), side * side * 4);
}

TEST(ResourceStore, RasterisesAPictureAskedForLargerThanTheLayoutScreenAtNoMoreThanItsPixels) {
    OffscreenScene scene;
    scene.writeArt("Pics/red.svg", kSvg);
    eng::ResourceStore& store = scene.renderer().resources();
    // A full-screen background at 2560 x 1440 is made at 1280 x 720 and scaled up when drawn.
    const eng::Picture& full = store.preparePicture("Pics/red", 2560, 1440);
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 720);
    EXPECT_EQ(store.picture("Pics/red", 2560, 1440).texture, full.texture);
    // Any shape keeps its shape; whatever size a tween asks for, no raster passes the cap.
    for (int w = 900; w <= 4000; w += 97) {
        const eng::Picture& p = store.picture("Pics/red", w, w / 3);
        ASSERT_FALSE(p.empty());
        EXPECT_LE(static_cast<long>(p.width) * p.height, eng::ResourceStore::kMaxRasterPixels) << w;
        store.endFrame();
    }
    EXPECT_EQ(eng::ResourceStore::rasterSize(3000, 1000), std::make_pair(1662, 554));
    EXPECT_EQ(eng::ResourceStore::rasterSize(1280, 720), std::make_pair(1280, 720));
    EXPECT_EQ(eng::ResourceStore::rasterSize(300, 200), std::make_pair(300, 200));
}

TEST(ResourceStore, StepsSizesAtPowersOfTwoAndHalfway) {
    const std::pair<int, int> cases[] = {{1, 8},   {8, 8},     {9, 12},    {12, 12},
                                         {13, 16}, {100, 128}, {129, 192}, {5000, 4096}};
    for (auto [pixels, step] : cases) {
        EXPECT_EQ(eng::ResourceStore::sizeStep(pixels), step) << pixels;
    }
}

TEST(ResourceStore, DrawsAPngAtItsOwnSizeScaledToTheSprite) {
    OffscreenScene scene;
    scene.writeArt("Pics/green.png", greenPng());
    addSprite(scene.addCanvas(), "Pics/green");
    scene.draw();
    EXPECT_GT(scene.pixel(640, 360).g, 200);
    EXPECT_EQ(scene.pixel(640, 360).r, 0);
}

struct BadPicture {
    const char* name;
    const char* file;
    std::string content;
};

class DamagedPicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(DamagedPicture, LogsOneWarningAndDrawsNothingInsteadOfCrashing) {
    OffscreenScene scene;
    const BadPicture& bad = GetParam();
    if (bad.file[0]) {
        scene.writeArt(bad.file, bad.content);
    }
    addSprite(scene.addCanvas(), "Pics/bad");
    scene.draw();
    scene.draw();
    EXPECT_EQ(scene.countBright(0, 0, 1280, 720, 1), 0);
    EXPECT_EQ(scene.warningsContaining("Pics/bad"), 1) << bad.name;
    EXPECT_TRUE(scene.renderer().resources().picture("Pics/bad", 100, 100).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPicture,
    ::testing::Values(
        BadPicture{"missing", "", ""},
        BadPicture{"svg that is not xml", "Pics/bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' <<<"},
        BadPicture{"svg of random bytes", "Pics/bad.svg", std::string("\x01\x02garbage\xff\xfe", 12)},
        BadPicture{"empty svg file", "Pics/bad.svg", ""},
        BadPicture{"truncated png", "Pics/bad.png", greenPng().substr(0, 30)},
        BadPicture{"png that is text", "Pics/bad.png", "not a png at all"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return n;
    });

TEST(ResourceStore, ResolvesNamesAndFilesHeadlessWithoutLoadingTextures) {
    eng::ResourceStore store;
    store.setArtFolder("/nonexistent-art/");
    EXPECT_TRUE(store.picture("Anything", 10, 10).empty());
    EXPECT_FALSE(store.exists("Anything"));
}

}  // namespace

namespace {

// A square picture, left half red and right half blue, with and without a view box.
struct StretchCase {
    const char* name;
    const char* svg;
};

class ResourceStoreStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(ResourceStoreStretch, RasterisesAPictureAskedForAtAnotherShapeStretchedToExactlyThatSize) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/square.svg", GetParam().svg);
    const eng::Picture& wide = scene.renderer().resources().picture("Fixtures/square", 200, 50);
    EXPECT_EQ(wide.width, 200);
    EXPECT_EQ(wide.height, 50);
    EXPECT_TRUE(wide.opaque);  // stretched over the whole size, no transparent margin
    const eng::Picture& same = scene.renderer().resources().picture("Fixtures/square", 40, 40);
    EXPECT_EQ(same.width, 40);
    EXPECT_EQ(same.height, 40);
    // Drawn 200 x 50: the halves split at x = 100 of the sprite, not at a square's edge.
    eng::Node& n = scene.addCanvas().createChild("Sprite");
    n.setLocalPosition({640, 360, 0});
    auto& s = n.addComponent<eng::Sprite>();
    s.size = {200, 50};
    s.picture = "Fixtures/square";
    scene.draw();
    const dc::test::Rgba left = scene.pixel(545, 340), right = scene.pixel(735, 380);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, ResourceStoreStretch,
    ::testing::Values(
        StretchCase{
            "withViewBox",
            "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'><rect "
            "width='32' height='64' fill='#ff0000'/><rect x='32' width='32' height='64' "
            "fill='#0000ff'/></svg>"},
        StretchCase{
            "withoutViewBox",
            "<svg height=\"64\" xmlns=\"http://www.w3.org/2000/svg\" width=\"64\"><rect width='32' "
            "height='64' fill='#ff0000'/><rect x='32' width='32' height='64' fill='#0000ff'/></svg>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(ResourceStore, DrawsAPictureAddedFromDownloadedBytesUnderItsKey) {
    OffscreenScene scene;
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_FALSE(store.hasPicture("avatar:1"));
    ASSERT_TRUE(store.addPicture("avatar:1", greenPng(), eng::PictureLimits{}));
    EXPECT_TRUE(store.hasPicture("avatar:1"));
    const eng::Picture& picture = store.picture("avatar:1", 100, 100);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.width, 1);
    addSprite(scene.addCanvas(), "avatar:1");
    scene.draw();
    EXPECT_EQ(scene.pixel(640, 360).g, 255);
}

TEST(ResourceStore, RefusesDownloadedBytesThatAreNoPictureOrDoNotDecodeAsTheirHeaderSays) {
    OffscreenScene scene;
    eng::ResourceStore& store = scene.renderer().resources();
    EXPECT_FALSE(store.addPicture("avatar:html", "<html>nope</html>", eng::PictureLimits{}));
    // A valid header in front of garbage passes the check but must not pass the decoder.
    std::string png = greenPng();
    std::string broken = png.substr(0, 33) + std::string(200, 'x');
    EXPECT_FALSE(store.addPicture("avatar:broken", broken, eng::PictureLimits{}));
    for (const char* key : {"avatar:html", "avatar:broken"}) {
        EXPECT_TRUE(store.hasPicture(key)) << key;  // known, so it is not fetched again
        EXPECT_TRUE(store.picture(key, 10, 10).empty()) << key;
    }
}

// A downloaded picture larger than it is drawn is kept at the size it is drawn at, with its shape and
// colour: 30 avatars of 1024 x 1024 held 4 MB each.
TEST(ResourceStore, ADownloadedPictureIsKeptNoLargerThanItIsDrawn) {
    OffscreenScene scene;
    eng::ResourceStore& store = scene.renderer().resources();
    const eng::PictureLimits limits{.maxBytes = 4 * 1024 * 1024, .maxWidth = 1024, .maxHeight = 1024};
    ASSERT_TRUE(store.addPicture("avatar:big", dc::test::PngBytes(1024, 512, 20, 200, 90), limits, 40, 40));
    const eng::Picture& big = store.picture("avatar:big", 40, 40);
    ASSERT_FALSE(big.empty());
    EXPECT_EQ(big.width, 40);
    EXPECT_EQ(big.height, 20);
    EXPECT_TRUE(big.opaque);
    ASSERT_TRUE(store.addPicture("avatar:small", dc::test::PngBytes(30, 30, 20, 200, 90), limits, 40, 40));
    EXPECT_EQ(store.picture("avatar:small", 40, 40).width, 30) << "a smaller picture is not blown up";
    addSprite(scene.addCanvas(), "avatar:big");
    scene.draw();
    const auto drawn = scene.pixel(640, 360);
    EXPECT_NEAR(drawn.r, 20, 2);
    EXPECT_NEAR(drawn.g, 200, 2);
    EXPECT_NEAR(drawn.b, 90, 2);
}

}  // namespace
