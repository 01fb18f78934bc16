// Turns under mirrored parents: the drawn angle of a child follows what the mirror shows, and agrees
// with where the child's own points land.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Node.h"

namespace {

// Angle (degrees, counter-clockwise) of the child's +X axis in world space, from transformed points.
float axisAngle(const eng::Node& n) {
    eng::Vec3 o = n.transformPoint({0, 0, 0}), x = n.transformPoint({1, 0, 0});
    eng::Vec3 s = n.worldScale();
    // a mirrored node's +X axis points the other way: the drawn picture is flipped, then turned
    float dx = (x.x - o.x) * (s.x < 0 ? -1.0f : 1.0f), dy = (x.y - o.y) * (s.x < 0 ? -1.0f : 1.0f);
    return std::atan2(dy, dx) * 180.0f / 3.14159265f;
}

float wrap(float degrees) {
    while (degrees > 180)
        degrees -= 360;
    while (degrees <= -180)
        degrees += 360;
    return degrees;
}

}  // namespace

TEST(Node, DrawnAngleUnderAMirroredParentMatchesWhereThePointsLand) {
    struct Case {
        const char* name;
        eng::Vec3 rootScale;
        float rootTurn, childTurn, grandchildTurn;
    };
    const Case cases[] = {{"plain", {1, 1, 1}, 0, 30, 20},
                          {"mirrored in X", {-1, 1, 1}, 0, 30, 20},
                          {"mirrored and turned", {-2, 2, 1}, 15, 40, -25},
                          {"mirrored in Y", {1, -1, 1}, 10, -35, 50},
                          {"mirrored twice is plain", {-1, -1, 1}, 0, 30, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node root("root");
        root.setLocalScale(c.rootScale);
        root.setLocalEulerAngles({0, 0, c.rootTurn});
        eng::Node& child = root.createChild("child");
        child.setLocalPosition({3, 1, 0});
        child.setLocalEulerAngles({0, 0, c.childTurn});
        eng::Node& grandchild = child.createChild("grandchild");
        grandchild.setLocalPosition({2, 0, 0});
        grandchild.setLocalEulerAngles({0, 0, c.grandchildTurn});
        for (const eng::Node* n : {&child, &grandchild})
            EXPECT_NEAR(wrap(n->worldEulerAngles().z - axisAngle(*n)), 0.0f, 0.01f) << n->name();
    }
}

TEST(Node, ChildOfAMirroredParentTurnsTheOtherWayRound) {
    eng::Node root("soldier");
    root.setLocalScale({-1, 1, 1});
    eng::Node& arm = root.createChild("arm");
    arm.setLocalEulerAngles({0, 0, 30});
    EXPECT_FLOAT_EQ(arm.worldEulerAngles().z, -30.0f);
    root.setLocalScale({1, 1, 1});
    EXPECT_FLOAT_EQ(arm.worldEulerAngles().z, 30.0f);
}
