// A rigid body on the battlefield plane: the node moves with it (X and Z), and moving the node from code
// moves the body. Bodies keep their rotation fixed. The body is owned by this component and goes with it.
#pragma once

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

class b2Body;

namespace eng {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody : public Cloneable<Rigidbody> {
public:
    BodyType bodyType = BodyType::Dynamic;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // copies the settings and the velocity, not the body
    ~Rigidbody() override;

    // World units per second; only X and Z move the body (Y stays as the node has it).
    void setVelocity(Vec3 velocity);
    Vec3 velocity() const;

    // The body joins the world at the next physics step or query after the component is enabled in a scene
    // with a world, or at once through body() and setVelocity().
    // The Box2D body, creating it when the node is in a scene with a physics world; nullptr otherwise.
    b2Body* body();
    PhysicsWorld* world() const { return world_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    bool bind();
    void queueBind();
    void release();
    void worldGone();  // the world was destroyed first: forget the body without touching Box2D
    void syncIn();     // the node was moved from code: teleport the body
    void syncOut();    // the body moved: move the node

    PhysicsWorld* world_ = nullptr;
    PhysicsWorld* queuedIn_ = nullptr;
    b2Body* body_ = nullptr;
    Vec3 velocity_{};
    float lastX_ = 0, lastZ_ = 0;
};

}  // namespace eng
