// Colliders: joining a body, filters from the node's layer, disabling, and rebuilding after a rescale.
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"

namespace eng {
namespace {
// Shape sizes need positive scales, so a mirrored node (scale -2) builds the same shape as scale
// 2.
Vec3 absScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

// The world, body, fixture and handle keep their defaults, so a clone starts outside any world and
// has to bind for itself.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    release();
}

void Collider::start() {
    queueBind();
}

void Collider::onEnable() {
    queueBind();
}

// Both start() and onEnable() come here; a bound collider is skipped and the world drops
// duplicates. queuedIn_ records whose queue holds this raw pointer, so release() can take it out.
void Collider::queueBind() {
    if (!fixture_) {
        if (PhysicsWorld* world = PhysicsWorld::of(node())) {
            queuedIn_ = world;
            world->queueBind(this);
        }
    }
}

void Collider::refreshShape() {
    if (fixture_) {
        // An absolute scale cannot be -1, so the comparison in rebuildIfScaled() sees a change and
        // builds a new fixture from the current settings.
        builtScale_ = {-1, -1, -1};
        rebuildIfScaled();
    }
}

void Collider::onDisable() {
    release();
}

void Collider::onDestroy() {
    release();
}

bool Collider::bind() {
    if (fixture_) {
        return true;
    }
    if (destroyed() || !isActiveAndEnabled()) {
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::of(node());
    if (!world) {
        return false;
    }
    // Matters when bind() is called directly: the pointer would otherwise stay queued after the
    // collider has joined.
    if (queuedIn_) {
        queuedIn_->unqueue(this);
        queuedIn_ = nullptr;
    }
    b2Body* body = nullptr;
    Rigidbody* rb = node().getComponent<Rigidbody>();
    // A disabled Rigidbody counts as none, and the collider falls through to a static body of its
    // own.
    if (rb && rb->isActiveAndEnabled()) {
        if (!rb->body_) {
            return rb->bind() && fixture_;  // the new body binds this collider too
        }
        body = rb->body_;
    } else {
        Vec3 p = node().worldPosition();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.z);
        ownBody_ = world->box2d().CreateBody(&def);
        body = ownBody_;
        rb = nullptr;
    }
    world_ = world;
    rigidbody_ = rb;
    // The handle has to exist before the fixture, whose user data carries the slot index.
    handle_ = world_->addCollider(this);
    builtScale_ = absScale(node().worldScale());
    builtLayer_ = node().layer();
    // The shape only has to live until CreateFixture, which makes its own copy.
    std::unique_ptr<b2Shape> shape = makeShape(builtScale_);
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = isTrigger;
    def.density = 1;
    def.friction = 0;
    def.userData.pointer = PhysicsWorld::fixtureTag(handle_);
    def.filter.categoryBits = uint16_t(1u << builtLayer_);
    def.filter.maskBits = world_->collisionMask(builtLayer_);
    fixture_ = body->CreateFixture(&def);
    return true;
}

// Can run repeatedly (disable, destroy, destructor): once queuedIn_ and world_ are null, it does
// nothing.
void Collider::release() {
    if (queuedIn_) {
        queuedIn_->unqueue(this);
        queuedIn_ = nullptr;
    }
    if (!world_) {
        return;
    }
    if (fixture_) {
        // Destroying an own body takes its fixture along; a Rigidbody's body may carry other
        // colliders, so only this fixture goes.
        if (ownBody_) {
            world_->destroyQuietly(ownBody_);
        } else {
            world_->destroyQuietly(fixture_->GetBody(), fixture_);
        }
    }
    world_->removeCollider(handle_);
    fixture_ = nullptr;
    ownBody_ = nullptr;
    rigidbody_ = nullptr;
    world_ = nullptr;
    handle_ = {};
}

// Only forgets pointers. The world calls it while looping over its queues, so unqueueing here
// would change a list being iterated.
void Collider::worldGone() {
    queuedIn_ = nullptr;
    fixture_ = nullptr;
    ownBody_ = nullptr;
    rigidbody_ = nullptr;
    world_ = nullptr;
    handle_ = {};
}

void Collider::refreshFilter() {
    if (!fixture_) {
        return;
    }
    b2Filter filter;
    filter.categoryBits = uint16_t(1u << builtLayer_);
    filter.maskBits = world_->collisionMask(builtLayer_);
    fixture_->SetFilterData(filter);
}

void Collider::rebuildIfScaled() {
    Vec3 s = absScale(node().worldScale());
    bool rescaled = std::fabs(s.x - builtScale_.x) > 1e-4f || std::fabs(s.y - builtScale_.y) > 1e-4f ||
                    std::fabs(s.z - builtScale_.z) > 1e-4f;
    // A layer change needs only new filter bits on the existing fixture; layer 3 gives category
    // bit 8.
    if (node().layer() != builtLayer_) {
        builtLayer_ = node().layer();
        refreshFilter();
    }
    if (!rescaled) {
        return;
    }
    // Same handle, new fixture: holders of the handle keep seeing this collider.
    b2Body* body = fixture_->GetBody();
    world_->destroyQuietly(body, fixture_);
    // Updated only on a rebuild, so small drifts below the tolerance add up until they trigger
    // one.
    builtScale_ = s;
    std::unique_ptr<b2Shape> shape = makeShape(s);
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = isTrigger;
    def.density = 1;
    def.friction = 0;
    def.userData.pointer = PhysicsWorld::fixtureTag(handle_);
    def.filter.categoryBits = uint16_t(1u << builtLayer_);
    def.filter.maskBits = world_->collisionMask(builtLayer_);
    fixture_ = body->CreateFixture(&def);
}

// Requires ownBody_, so the world calls it only for colliders without a Rigidbody. Box2D's y is
// compared with the node's Z.
void Collider::syncStaticBody() {
    Vec3 p = node().worldPosition();
    b2Vec2 b = ownBody_->GetPosition();
    if (std::fabs(p.x - b.x) > 1e-5f || std::fabs(p.z - b.y) > 1e-5f) {
        ownBody_->SetTransform(b2Vec2(p.x, p.z), 0);
    }
}

}  // namespace eng
