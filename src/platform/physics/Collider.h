// The shape of a node on the battlefield plane, solid or a trigger. A collider joins the Rigidbody of its
// node, or gets a static body of its own. Disabling it (or its node) takes it out of the world: rays and
// contacts no longer see it. Its fixture belongs to this component and goes with it.
#pragma once

#include <memory>

#include "platform/core/Vec.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // in the node's space (scaled with it)

    Collider() = default;
    Collider(const Collider& other);  // settings only
    ~Collider() override;

    // Invalid (generation 0) while the collider is not in a world.
    PhysicsHandle handle() const { return handle_; }
    bool inWorld() const { return fixture_ != nullptr; }
    PhysicsWorld* world() const { return world_; }
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    // A collider joins the world at the next physics step or query after it is enabled in a scene with a
    // world, so its settings can be filled in first; bind() joins at once. After changing the shape's
    // settings of a collider in the world, call refreshShape().
    bool bind();
    void refreshShape();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The shape at the node's current world scale (absolute values), centred on the body's origin plus
    // the scaled `center`.
    virtual std::unique_ptr<b2Shape> makeShape(Vec3 worldScale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    void queueBind();
    void release();
    void worldGone();
    void refreshFilter();
    void rebuildIfScaled();
    void syncStaticBody();

    PhysicsWorld* world_ = nullptr;
    PhysicsWorld* queuedIn_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody
    b2Fixture* fixture_ = nullptr;
    PhysicsHandle handle_;
    Vec3 builtScale_{};
    int builtLayer_ = -1;
};

}  // namespace eng
