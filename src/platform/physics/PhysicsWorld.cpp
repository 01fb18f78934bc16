// The Box2D world, its step, contact relay and ray casts.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {
// One world per scene; found by the scene a node is in.
std::unordered_map<const Scene*, PhysicsWorld*>& worldsByScene() {
    // Built on first use, so it does not depend on the initialization order of other static
    // objects.
    static std::unordered_map<const Scene*, PhysicsWorld*> map;
    return map;
}
}  // namespace

// Box2D reports contacts in the middle of its step, when the world must not change: they are queued and
// handed to the components once the step is over.
class PhysicsWorld::ContactRelay : public b2ContactListener {
public:
    explicit ContactRelay(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { queue(contact, true); }
    void EndContact(b2Contact* contact) override { queue(contact, false); }

private:
    // Keeps only contacts with at least one sensor; solid touches are resolved by Box2D and not
    // reported. Handles are stored instead of pointers because a collider may be gone by the time
    // the contact is delivered.
    void queue(b2Contact* contact, bool begin) {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (world_.quiet_ || !(a->IsSensor() || b->IsSensor())) {
            return;
        }
        world_.pending_.push_back({world_.handleOf(a), world_.handleOf(b), begin});
    }
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), relay_(std::make_unique<ContactRelay>(*this)) {
    // Box2D keeps this raw pointer, so relay_ has to stay alive while the world can report
    // contacts.
    world_->SetContactListener(relay_.get());
    collisionMask_.fill(uint16_t(PhysicsLayers::kAll));
    // Keeping slot 0 empty lets a default handle resolve to nullptr.
    slots_.emplace_back();  // index 0 is never handed out
}

// Covers a world destroyed without an earlier onDestroy(); after one, registered_ is false and the
// second call returns at once.
PhysicsWorld::~PhysicsWorld() {
    onDestroy();
}

PhysicsWorld* PhysicsWorld::of(const Node& node) {
    const Scene* scene = node.scene();
    if (!scene) {
        return nullptr;
    }
    auto it = worldsByScene().find(scene);
    return it == worldsByScene().end() ? nullptr : it->second;
}

void PhysicsWorld::awake() {
    scene_ = node().scene();
    if (!scene_) {
        throw std::logic_error("PhysicsWorld: add the world to a node of a scene");
    }
    // A second world for the scene fails here with registered_ still false, so its own onDestroy()
    // leaves the first world's map entry alone.
    auto [it, inserted] = worldsByScene().emplace(scene_, this);
    if (!inserted) {
        throw std::logic_error("PhysicsWorld: the scene \"" + scene_->name() + "\" already has a world");
    }
    engine().addFixedStepSystem(this);
    registered_ = true;
}

void PhysicsWorld::onDestroy() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    // The engine may already be gone at shutdown, and then there is no step list to leave.
    if (Engine::exists()) {
        Engine::current().removeFixedStepSystem(this);
    }
    worldsByScene().erase(scene_);
    // Colliders and bodies may outlive the world during a scene's teardown: they let go of their Box2D
    // objects here, which the world's destruction frees.
    for (Slot& slot : slots_) {
        if (slot.collider) {
            slot.collider->worldGone();
            slot.collider = nullptr;
        }
    }
    // Loops over a copy, so changes to bodies_ during the calls cannot invalidate the iteration.
    for (Rigidbody* body : std::vector<Rigidbody*>(bodies_)) {
        body->worldGone();
    }
    for (Rigidbody* body : bodiesToBind_) {
        body->worldGone();
    }
    for (Collider* collider : collidersToBind_) {
        collider->worldGone();
    }
    bodies_.clear();
    pending_.clear();
    bodiesToBind_.clear();
    collidersToBind_.clear();
    quiet_ = true;
    // The assignment frees the old world with its bodies and fixtures, which is why everyone let
    // go of them above. The empty replacement keeps world_ non-null, so box2d() still returns a
    // valid reference.
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
}

// The order matters: queued components join first, node changes are pushed into Box2D, the world
// steps, results go back to the nodes, and only then do listeners run. They therefore see
// positions from after the step and may change the world freely.
void PhysicsWorld::fixedStep(double seconds) {
    bindQueued();
    // Nodes moved by code (tweens, spawning) teleport their bodies; a rescaled node rebuilds its shape.
    for (Rigidbody* body : bodies_) {
        body->syncIn();
    }
    for (size_t i = 1; i < slots_.size(); ++i) {
        if (Collider* c = slots_[i].collider) {
            c->rebuildIfScaled();
            if (!c->attachedRigidbody()) {
                c->syncStaticBody();
            }
        }
    }
    // Eight velocity and three position iterations per step.
    world_->Step(float(seconds), 8, 3);
    ++steps_;
    for (Rigidbody* body : bodies_) {
        body->syncOut();
    }
    deliverContacts();
}

void PhysicsWorld::deliverContacts() {
    if (pending_.empty()) {
        return;
    }
    std::vector<PendingContact> contacts;
    // Swapping empties pending_ before any listener runs, so a contact queued during delivery
    // waits for the next round instead of growing the list being iterated.
    contacts.swap(pending_);
    std::vector<TriggerListener*> listeners;
    for (const PendingContact& contact : contacts) {
        // Resolved one by one: a listener may disable or destroy colliders that later contacts name.
        Collider* a = resolve(contact.a);
        Collider* b = resolve(contact.b);
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
            continue;
        }
        // Each contact is told from both sides: listeners on a's node hear about b, then those on
        // b's node hear about a.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            // Listeners are gathered before any is called, so a callback that adds or removes
            // components does not disturb the index loop.
            listeners.clear();
            for (size_t i = 0; i < self->node().componentCount(); ++i) {
                Component& component = self->node().component(i);
                if (auto* l = dynamic_cast<TriggerListener*>(&component);
                    l && component.isActiveAndEnabled()) {
                    listeners.push_back(l);
                }
            }
            for (TriggerListener* l : listeners) {
                // Checked again before each call, since the previous listener may have disabled
                // either collider; the remaining listeners on this side are then skipped.
                if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) {
                    break;
                }
                if (contact.begin) {
                    l->onTriggerEnter(*other);
                } else {
                    l->onTriggerExit(*other);
                }
            }
        }
    }
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, TriggerQuery triggers) const {
    struct Nearest : b2RayCastCallback {
        uint32_t mask;
        bool withTriggers;
        b2Fixture* fixture = nullptr;
        b2Vec2 point;
        float fraction = 1;
        // Box2D reports fixtures in no particular order. Returning the fraction clips the ray
        // there, so each later accepted hit is nearer and the last one stored is the nearest.
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float frac) override {
            if (!(f->GetFilterData().categoryBits & mask) || (f->IsSensor() && !withTriggers)) {
                return -1;  // filtered out: go on as if it were not there
            }
            fixture = f;
            point = p;
            fraction = frac;
            return frac;  // only nearer fixtures from now on
        }
    };
    // Lets a collider enabled since the last step be hit already; the queues are mutable so that
    // this const method can empty them.
    bindQueued();
    // The direction need not be normalized. For (3, 5, 4) the length on the plane is 5, and with
    // maxDistance 10 the ray ends 6 along X and 8 along Z from the origin. A purely vertical
    // direction has length 0 and returns false before the division.
    float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (length <= 0 || maxDistance <= 0) {
        return false;
    }
    b2Vec2 from(origin.x, origin.z);
    b2Vec2 to(origin.x + direction.x / length * maxDistance, origin.z + direction.z / length * maxDistance);
    Nearest nearest;
    nearest.mask = layerMask;
    nearest.withTriggers = triggers == TriggerQuery::Collide;
    world_->RayCast(&nearest, from, to);
    if (!nearest.fixture) {
        return false;
    }
    hit.handle = handleOf(nearest.fixture);
    hit.collider = resolve(hit.handle);
    assert(hit.collider && "every fixture in the world belongs to a registered collider");
    hit.node = hit.collider ? &hit.collider->node() : nullptr;
    hit.point = {nearest.point.x, origin.y, nearest.point.y};
    // The fraction is relative to the whole ray: 0.25 of a maxDistance of 10 is a distance of 2.5.
    hit.distance = nearest.fraction * maxDistance;
    return hit.collider != nullptr;
}

uintptr_t PhysicsWorld::fixtureTag(PhysicsHandle handle) {
    static_assert(sizeof(handle.index) <= sizeof(uintptr_t));
    return uintptr_t(handle.index);
}

PhysicsHandle PhysicsWorld::handleOf(b2Fixture* fixture) const {
    // A fixture exists only while its collider holds the slot, so the slot's generation is the collider's.
    uint32_t index = uint32_t(fixture->GetUserData().pointer);
    // An index outside the table gets generation 0, which no slot carries, so the handle resolves
    // to nullptr.
    return {index, index < slots_.size() ? slots_[index].generation : 0};
}

Collider* PhysicsWorld::resolve(PhysicsHandle handle) const {
    if (handle.index == 0 || handle.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[handle.index];
    // Handle {3, 1} stops resolving once slot 3 moves on to generation 2, even if another collider
    // now occupies it.
    return slot.generation == handle.generation ? slot.collider : nullptr;
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= PhysicsLayers::kCount || layerB < 0 || layerB >= PhysicsLayers::kCount) {
        throw std::invalid_argument("PhysicsWorld::setLayerCollision: layers are 0 to 15");
    }
    // Box2D lets two fixtures collide only if each one's mask accepts the other's category, so
    // both rows are kept symmetric. Separating layers 1 and 2 from the defaults leaves masks
    // 0xFFFB and 0xFFFD.
    auto set = [&](int a, int b) {
        if (collide) {
            collisionMask_[a] |= uint16_t(PhysicsLayers::bit(b));
        } else {
            collisionMask_[a] &= uint16_t(~PhysicsLayers::bit(b));
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Fixtures hold their own copies of the masks, so those already in the world need the new
    // values pushed to them.
    refreshFilters();
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    return collisionMask_.at(layerA) & PhysicsLayers::bit(layerB);
}

void PhysicsWorld::refreshFilters() {
    for (Slot& slot : slots_) {
        if (slot.collider) {
            slot.collider->refreshFilter();
        }
    }
}

// Freed slots are reused before the table grows. Their generation was already raised on removal,
// so the new handle differs from the one last given out for that slot.
PhysicsHandle PhysicsWorld::addCollider(Collider* collider) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].collider = collider;
    return {index, slots_[index].generation};
}

void PhysicsWorld::removeCollider(PhysicsHandle handle) {
    // A stale or default handle is ignored, which keeps a slot from entering the free list twice.
    if (resolve(handle) == nullptr) {
        return;
    }
    Slot& slot = slots_[handle.index];
    slot.collider = nullptr;
    // Raising the generation invalidates the outstanding handles. On overflow it skips 0, which is
    // reserved for handles that name nothing.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(handle.index);
}

void PhysicsWorld::queueBind(Rigidbody* body) {
    if (std::find(bodiesToBind_.begin(), bodiesToBind_.end(), body) == bodiesToBind_.end()) {
        bodiesToBind_.push_back(body);
    }
}

void PhysicsWorld::queueBind(Collider* collider) {
    if (std::find(collidersToBind_.begin(), collidersToBind_.end(), collider) == collidersToBind_.end()) {
        collidersToBind_.push_back(collider);
    }
}

// The address is only compared, so one call serves both queues, and a component that is not queued
// changes nothing.
void PhysicsWorld::unqueue(const void* component) {
    std::erase(bodiesToBind_, component);
    std::erase(collidersToBind_, component);
}

void PhysicsWorld::bindQueued() const {
    // Bodies first, so that their colliders join them rather than getting static bodies of their own.
    while (!bodiesToBind_.empty() || !collidersToBind_.empty()) {
        if (!bodiesToBind_.empty()) {
            Rigidbody* body = bodiesToBind_.back();
            // Taken out before bind(), which may itself edit the queues. Both are checked afresh
            // each round, so a body queued meanwhile still goes before the remaining colliders. A
            // collider that cannot bind is not put back; enabling it queues it again.
            bodiesToBind_.pop_back();
            body->bind();
        } else {
            Collider* collider = collidersToBind_.back();
            collidersToBind_.pop_back();
            collider->bind();
        }
    }
}

void PhysicsWorld::addBody(Rigidbody* body) {
    bodies_.push_back(body);
}

void PhysicsWorld::removeBody(Rigidbody* body) {
    std::erase(bodies_, body);
}

void PhysicsWorld::destroyQuietly(b2Body* body) {
    // DestroyBody calls EndContact before it returns, so the flag has to be set around the call
    // for the relay to drop those contacts.
    quiet_ = true;
    world_->DestroyBody(body);
    quiet_ = false;
}

// The body stays with its other fixtures. The caller has to replace or clear its own pointer to
// the destroyed one.
void PhysicsWorld::destroyQuietly(b2Body* body, b2Fixture* fixture) {
    quiet_ = true;
    body->DestroyFixture(fixture);
    quiet_ = false;
}

}  // namespace eng
