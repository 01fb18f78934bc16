// Rigid bodies: creation on demand, velocity, and keeping node and body in step.
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"

namespace eng {
namespace {
// Ties a component to a Box2D body that exists only while it is bound: queueBind() leaves the
// component with the world for a later bind(), while body() and setVelocity() bind at once. While
// bound, syncIn() carries node moves to the body and syncOut() carries body moves to the node.
// Both record the position in lastX_ and lastZ_, so that neither mistakes the other's move for a
// new one. release() undoes the binding, and worldGone() merely forgets it.
constexpr float kMoved = 1e-5f;

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other), bodyType(other.bodyType), velocity_(other.velocity_) {}

Rigidbody::~Rigidbody() {
    release();
}

void Rigidbody::setVelocity(Vec3 velocity) {
    velocity_ = {velocity.x, 0, velocity.z};
    // velocity_ is stored first because body() may create the body right here, and bind() starts
    // it with that value. Without a body the value waits for a later bind.
    if (b2Body* b = body()) {
        b->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.z));
    }
}

Vec3 Rigidbody::velocity() const {
    if (body_) {
        b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, 0, v.y};
    }
    return velocity_;
}

b2Body* Rigidbody::body() {
    if (!body_) {
        bind();
    }
    return body_;
}

void Rigidbody::start() {
    queueBind();
}

void Rigidbody::onEnable() {
    if (body_) {
        body_->SetEnabled(true);
    } else {
        queueBind();
    }
}

void Rigidbody::onDisable() {
    if (body_) {
        body_->SetEnabled(false);
    }
}

void Rigidbody::queueBind() {
    if (!body_) {
        if (PhysicsWorld* world = PhysicsWorld::of(node())) {
            queuedIn_ = world;
            world->queueBind(this);
        }
    }
}

void Rigidbody::onDestroy() {
    release();
}

bool Rigidbody::bind() {
    if (body_) {
        return true;
    }
    if (destroyed() || !isActiveAndEnabled()) {
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::of(node());
    if (!world) {
        return false;
    }
    // A call through body() can arrive while the component is still queued, so it leaves the queue
    // before the body is made.
    if (queuedIn_) {
        queuedIn_->unqueue(this);
        queuedIn_ = nullptr;
    }
    world_ = world;
    Vec3 p = node().worldPosition();
    b2BodyDef def;
    def.type = toBox2d(bodyType);
    def.position.Set(p.x, p.z);
    def.fixedRotation = true;
    def.allowSleep = false;  // a sleeping body would miss triggers it is teleported onto
    def.linearVelocity.Set(velocity_.x, velocity_.z);
    body_ = world_->box2d().CreateBody(&def);
    lastX_ = p.x;
    lastZ_ = p.z;
    world_->addBody(this);
    // Colliders of this node that joined the world before the body move onto it.
    for (Collider* c : node().getComponents<Collider>()) {
        if (c->inWorld() && c->attachedRigidbody() != this) {
            c->release();
        }
        c->bind();
    }
    return true;
}

void Rigidbody::release() {
    if (queuedIn_) {
        queuedIn_->unqueue(this);
        queuedIn_ = nullptr;
    }
    if (!body_) {
        return;
    }
    // Attached colliders let go first, because destroying a Box2D body destroys its fixtures with
    // it.
    for (Collider* c : node().getComponents<Collider>()) {
        if (c->attachedRigidbody() == this) {
            c->release();
        }
    }
    // Taken while body_ still exists, since velocity() reads the live value from it; a later
    // bind() resumes with this velocity.
    velocity_ = velocity();
    world_->removeBody(this);
    world_->destroyQuietly(body_);
    body_ = nullptr;
    world_ = nullptr;
}

void Rigidbody::worldGone() {
    queuedIn_ = nullptr;
    body_ = nullptr;
    world_ = nullptr;
}

void Rigidbody::syncIn() {
    Vec3 p = node().worldPosition();
    // Compared with the last synced position, not the body's: a node synced at x = 2 and now at
    // 2.5 teleports the body, while a difference of 0.000005 counts as rounding and leaves it
    // alone.
    if (std::fabs(p.x - lastX_) > kMoved || std::fabs(p.z - lastZ_) > kMoved) {
        body_->SetTransform(b2Vec2(p.x, p.z), 0);
        lastX_ = p.x;
        lastZ_ = p.z;
    }
}

void Rigidbody::syncOut() {
    if (bodyType == BodyType::Static || !body_->IsEnabled()) {
        return;
    }
    b2Vec2 b = body_->GetPosition();
    if (b.x == lastX_ && b.y == lastZ_) {
        return;
    }
    Vec3 p = node().worldPosition();
    // The node keeps its own height, since the body knows only X and Z.
    node().setWorldPosition({b.x, p.y, b.y});
    lastX_ = b.x;
    lastZ_ = b.y;
}

}  // namespace eng
