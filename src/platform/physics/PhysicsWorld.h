// The physics world of a scene: a Box2D world on the battlefield plane (world X-Z is Box2D's x-y, no
// gravity), stepped by the engine at its fixed rate inside the frame. It keeps the nodes of moving bodies
// in step with their bodies, delivers trigger contacts to components after each step and answers ray
// casts by layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

class b2World;
class b2Body;
class b2Fixture;

namespace eng {

class Collider;
class Rigidbody;
class Scene;

// Whether a ray cast reports trigger colliders.
enum class TriggerQuery { Collide, Ignore };

class PhysicsWorld : public Component, public FixedStepSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the scene the node is in, or nullptr (a template kept outside any scene has none).
    static PhysicsWorld* of(const Node& node);

    void awake() override;
    void onDestroy() override;
    void fixedStep(double seconds) override;

    // The nearest collider whose layer is in layerMask along the ray, at most maxDistance away. Only the
    // direction's X and Z count. A collider the ray starts inside is not reported.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 TriggerQuery triggers = TriggerQuery::Collide) const;

    // The collider a handle names, or nullptr once that collider has been destroyed or left the world.
    Collider* resolve(PhysicsHandle handle) const;

    // Whether colliders of two layers touch (solid response and trigger contacts). All pairs do by default.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    uint16_t collisionMask(int layer) const { return collisionMask_.at(layer); }

    uint64_t stepCount() const { return steps_; }
    b2World& box2d() { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody;
    class ContactRelay;
    struct Slot {
        Collider* collider = nullptr;
        uint32_t generation = 1;
    };
    struct PendingContact {
        PhysicsHandle a, b;
        bool begin;
    };

    // A fixture's user data names its collider's slot only: it is pointer-sized, 32 bits in the browser,
    // too small for the generation as well. The generation is the slot's while the fixture exists.
    static uintptr_t fixtureTag(PhysicsHandle handle);
    PhysicsHandle handleOf(b2Fixture* fixture) const;
    PhysicsHandle addCollider(Collider* collider);
    void removeCollider(PhysicsHandle handle);
    // Components join the world at the next step or query, once their settings are filled in.
    void queueBind(Rigidbody* body);
    void queueBind(Collider* collider);
    void unqueue(const void* component);
    void bindQueued() const;
    void addBody(Rigidbody* body);
    void removeBody(Rigidbody* body);
    // Destroys a body or fixture without reporting the contacts that end with it.
    void destroyQuietly(b2Body* body);
    void destroyQuietly(b2Body* body, b2Fixture* fixture);
    void deliverContacts();
    void refreshFilters();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRelay> relay_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Rigidbody*> bodies_;
    std::vector<PendingContact> pending_;
    mutable std::vector<Rigidbody*> bodiesToBind_;
    mutable std::vector<Collider*> collidersToBind_;
    std::array<uint16_t, 16> collisionMask_;
    Scene* scene_ = nullptr;
    bool registered_ = false;
    bool quiet_ = false;
    uint64_t steps_ = 0;
};

}  // namespace eng
