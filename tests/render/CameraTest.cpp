// The oblique battlefield camera: projection, picking back onto the ground, clip planes and shakes.
#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/CameraShake.h"
#include "support/HeadlessHarness.h"

namespace {

// Checks the camera's mapping between world and screen, its clip planes and the shake that offsets
// its view. The tests share a camera with round numbers, 50 pixels per unit and a depth rise of
// one half, so expected pixels can be worked out by hand.
eng::Camera& makeCamera(dc::test::HeadlessHarness& h) {
    auto& camera = h.root().createChild("Camera").addComponent<eng::Camera>();
    camera.pixelsPerUnit = 50;
    camera.depthRise = 0.5f;
    camera.screenCenter = {640, 400};
    return camera;
}

TEST(Camera, ProjectsXAcrossAndZAndYUpTheScreen) {
    dc::test::HeadlessHarness h;
    eng::Camera& camera = makeCamera(h);
    EXPECT_EQ(camera.worldToScreen({0, 0, 0}), (eng::Vec2{640, 400}));
    EXPECT_EQ(camera.worldToScreen({2, 0, 0}), (eng::Vec2{740, 400}));
    // Depth rises at half the rate of height: 2 * 50 * 0.5 = 50 pixels up, the same as one unit of
    // y below.
    EXPECT_EQ(camera.worldToScreen({0, 0, 2}), (eng::Vec2{640, 350}));
    EXPECT_EQ(camera.worldToScreen({0, 1, 0}), (eng::Vec2{640, 350}));
}

TEST(Camera, FindsTheGroundPointUnderAScreenPointAtAnyHeight) {
    dc::test::HeadlessHarness h;
    eng::Camera& camera = makeCamera(h);
    camera.node().setLocalPosition({3, 1, -2});
    for (eng::Vec3 p : {eng::Vec3{0, 0, 0}, eng::Vec3{-4.5f, 0, 3.25f}, eng::Vec3{7, 2, -1}}) {
        // A pixel alone does not fix a point, since y = 1 and z = 2 can share one, so the plane's
        // height is passed in.
        const eng::Vec3 back = camera.screenToPlane(camera.worldToScreen(p), p.y);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
        EXPECT_FLOAT_EQ(back.y, p.y);
    }
}

TEST(Camera, ClipsPointsOutsideTheNearAndFarPlanes) {
    dc::test::HeadlessHarness h;
    eng::Camera& camera = makeCamera(h);
    camera.viewDistance = 10;
    camera.nearClip = 1;
    camera.farClip = 23;
    EXPECT_FALSE(camera.isClipped({0, 0, 0}));
    // Depth here is viewDistance plus z: 13 gives 23, exactly the far plane and still visible,
    // while 13.5 gives 23.5. At the other end -9.5 gives 0.5, nearer than nearClip.
    EXPECT_FALSE(camera.isClipped({0, 0, 13}));
    EXPECT_TRUE(camera.isClipped({0, 0, 13.5f}));
    EXPECT_TRUE(camera.isClipped({0, 0, -9.5f}));
    camera.farClip = 69;
    EXPECT_FALSE(camera.isClipped({0, 0, 13.5f}));
}

TEST(CameraShake, MovesTheViewOnlyAlongTheShakenAxisAndReturnsToRest) {
    dc::test::HeadlessHarness h;
    eng::Camera& camera = makeCamera(h);
    auto& shake = camera.node().addComponent<eng::CameraShake>();
    shake.shakeVertically();
    float maxY = 0;
    for (int i = 0; i < 6; ++i) {
        h.advanceFrames(1);
        // The peak is collected over several frames because the offset varies and a single frame
        // could catch it near zero.
        maxY = std::max(maxY, std::abs(camera.shakeOffset.y));
        EXPECT_EQ(camera.shakeOffset.x, 0);
        EXPECT_EQ(camera.shakeOffset.z, 0);
    }
    EXPECT_GT(maxY, 0.02f);
    EXPECT_LE(maxY, shake.amplitude);
    h.advance(0.3);
    EXPECT_FALSE(shake.isShaking());
    EXPECT_EQ(camera.shakeOffset, (eng::Vec3{0, 0, 0}));
    // The shake lives in shakeOffset, so the node's own position must stay untouched.
    EXPECT_EQ(camera.node().localPosition(), (eng::Vec3{0, 0, 0}));
}

}  // namespace
