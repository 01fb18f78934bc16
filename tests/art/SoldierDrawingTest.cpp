// The shipped soldier skeletons drawn by the real SDL2 renderer offscreen, with the soldier's node
// flipped for PlayerTwo as the soldier's initialisation does: the side's banner shows above the feet
// (skeleton y is up) and behind the soldier, and PlayerTwo's soldier is PlayerOne's mirror image.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/SdlRenderer.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace {

struct BannerPixels {
    int blue = 0, red = 0;
    double blueX = 0, redX = 0, blueY = 0, redY = 0;  // mean position of each colour
};

BannerPixels countBannerPixels(SDL_Surface* frame) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    BannerPixels b;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            int r = row[x * 4], g = row[x * 4 + 1], bl = row[x * 4 + 2];
            if (r < 70 && g < 90 && bl > 140) {  // PlayerOne blue
                ++b.blue;
                b.blueX += x;
                b.blueY += y;
            } else if (r > 190 && g < 70 && bl < 70) {  // PlayerTwo red
                ++b.red;
                b.redX += x;
                b.redY += y;
            }
        }
    }
    if (b.blue)
        b.blueX /= b.blue, b.blueY /= b.blue;
    if (b.red)
        b.redX /= b.red, b.redY /= b.red;
    SDL_FreeSurface(s);
    return b;
}

// Draws one soldier of `army` standing at the screen centre (feet at y = 400) in `clip`, `frames` frames
// into it; returns the frame (the caller frees it).
SDL_Surface* drawSoldierFrame(const std::string& army, const std::string& clip, int frames) {
    dc::test::HeadlessHarness h;
    eng::SdlRendererOptions options;
    options.offscreen = true;
    options.software = true;
    auto renderer = std::make_unique<eng::SdlRenderer>(options);
    eng::SdlRenderer* sdl = renderer.get();
    h.engine().setRenderer(std::move(renderer));
    eng::Node& cameraNode = h.root().createChild("Camera");
    auto& camera = cameraNode.addComponent<eng::Camera>();
    camera.pixelsPerUnit = 200;  // 0.01 units per skeleton pixel: the soldier is drawn at twice its size
    camera.screenCenter = {640, 400};
    camera.backgroundColor = eng::Color(1, 1, 1);
    eng::Node& soldier = h.root().createChild("Soldier");
    if (clip.ends_with("_PlayerTwo"))
        soldier.setLocalScale({-1, 1, 1});  // faces left, towards PlayerOne
    auto& skeleton = soldier.addComponent<eng::SkeletonAnimation>();
    skeleton.skeleton = army;
    EXPECT_TRUE(skeleton.fadeIn(clip, 0));
    h.advanceFrames(frames);
    if (const char* dump = std::getenv("DC_DUMP_SOLDIER"))
        sdl->saveScreenshot(std::string(dump) + army + clip + ".png");
    SDL_Surface* frame = sdl->capture();
    SDL_Surface* rgba = frame ? SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (frame)
        SDL_FreeSurface(frame);
    return rgba;
}

BannerPixels drawSoldier(const std::string& army, const std::string& clip) {
    SDL_Surface* frame = drawSoldierFrame(army, clip, 3);
    EXPECT_NE(frame, nullptr);
    BannerPixels b = frame ? countBannerPixels(frame) : BannerPixels{};
    if (frame)
        SDL_FreeSurface(frame);
    return b;
}

// The side banners (blue, red and their lighter stripe) differ between the sides on purpose.
bool isBanner(const Uint8* p) {
    return (p[0] < 70 && p[1] < 90 && p[2] > 140) || (p[0] > 190 && p[1] < 70 && p[2] < 70) ||
           (p[0] > 200 && p[1] > 80 && p[1] < 140 && p[2] < 140);
}

}  // namespace

TEST(SkeletonAnimation, ShippedSoldiersCarryTheirSidesBannerBehindThemAboveTheGround) {
    for (const char* army : {"Vikings", "Ninjas", "Knights", "Wildlings", "ParsArmy"}) {
        SCOPED_TRACE(army);
        BannerPixels one = drawSoldier(army, "idle_PlayerOne");
        EXPECT_GT(one.blue, 200);
        EXPECT_LT(one.red, 20);
        EXPECT_LT(one.blueX, 640);        // behind a soldier who faces right
        EXPECT_LT(one.blueY, 400 - 120);  // high above the feet
        BannerPixels two = drawSoldier(army, "idle_PlayerTwo");
        EXPECT_GT(two.red, 200);
        EXPECT_LT(two.blue, 20);
        EXPECT_GT(two.redX, 640);  // behind a soldier who faces left
        EXPECT_LT(two.redY, 400 - 120);
    }
}

TEST(SkeletonAnimation, PlayerTwoSoldierIsTheMirrorImageOfPlayerOneMidSwing) {
    for (const char* army : {"Vikings", "Knights", "ParsArmy"}) {
        SCOPED_TRACE(army);
        // 0.2 s into the overhead chop the weapon arm is raised high: every joint turns
        SDL_Surface* one = drawSoldierFrame(army, "Attack01_PlayerOne", 12);
        SDL_Surface* two = drawSoldierFrame(army, "Attack01_PlayerTwo", 12);
        ASSERT_TRUE(one && two);
        int soldier = 0, differing = 0;
        for (int y = 0; y < one->h; ++y) {
            const Uint8* a = static_cast<const Uint8*>(one->pixels) + y * one->pitch;
            const Uint8* b = static_cast<const Uint8*>(two->pixels) + y * two->pitch;
            for (int x = 2; x < one->w - 2; ++x) {
                const Uint8* pa = a + x * 4;
                bool inkA = pa[0] < 250 || pa[1] < 250 || pa[2] < 250;
                if (!inkA)
                    continue;
                ++soldier;
                // mirrored about x = 640; a pixel either way absorbs the rounding of the flipped quads
                int best = 255;
                bool banner = isBanner(pa);
                for (int dx = -1; dx <= 1; ++dx) {
                    const Uint8* pb = b + (one->w - 1 - x + dx) * 4;
                    banner = banner || isBanner(pb);
                    best = std::min(best, std::max({std::abs(pa[0] - pb[0]), std::abs(pa[1] - pb[1]),
                                                    std::abs(pa[2] - pb[2])}));
                }
                if (!banner && best > 80)
                    ++differing;
            }
        }
        EXPECT_GT(soldier, 5000);
        EXPECT_LT(differing, soldier / 50) << differing << " of " << soldier << " pixels differ";
        SDL_FreeSurface(one);
        SDL_FreeSurface(two);
    }
}
