// One fixed physics step of the battlefield with 150 moving soldiers' bodies and one look-ahead ray each.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

// Builds the field once, then times rounds of one step, a ray per soldier and a wrap at the ends.
// The parity of the index sets a soldier's direction in the setup and again in the ray loop, so
// nodes must stay in the order of creation.
static void BM_StepWithRays(benchmark::State& state) {
    const int bodies = int(state.range(0));
    dc::test::HeadlessHarness h;
    eng::PhysicsLayers::define(8, "Characters");
    auto& world = h.root().createChild("World").addComponent<eng::PhysicsWorld>();
    // With the layer's collision with itself off, the two crowds walk through each other instead
    // of jamming in the middle.
    world.setLayerCollision(8, 8, false);
    // Two triggers at the ends of the field, as the castles are.
    for (float x : {-20.f, 20.f}) {
        eng::Node& gate = h.root().createChild("Gate");
        gate.setLocalPosition({x, 0, 0});
        auto& box = gate.addComponent<eng::BoxCollider>();
        box.size = {1, 1, 40};
        box.isTrigger = true;
    }
    std::vector<eng::Node*> nodes;
    for (int i = 0; i < bodies; ++i) {
        eng::Node& n = h.root().createChild("Soldier");
        n.setLayer(8);
        float dir = i % 2 ? -1.f : 1.f;
        // Even soldiers start at x -15 to -9, odd ones at 15 to 21. Soldier 13 gets x 15 + 6 = 21
        // and z 3 - 18 = -15.
        n.setLocalPosition({dir * -15.f + float(i % 7), 0, float(i % 12) * 3 - 18});
        n.addComponent<eng::Rigidbody>().setVelocity({dir * 3, 0, 0});
        n.addComponent<eng::CapsuleCollider>().radius = 0.4f;
        nodes.push_back(&n);
    }
    h.advanceFrames(1);
    const uint32_t mask = eng::PhysicsLayers::mask("Characters");
    int hits = 0;
    for (auto _ : state) {
        world.fixedStep(1.0 / 60.0);
        for (int i = 0; i < bodies; ++i) {
            eng::Vec3 p = nodes[i]->localPosition();
            float dir = i % 2 ? -1.f : 1.f;
            eng::RaycastHit hit;
            // The ray starts 0.5 ahead of the centre, outside the soldier's own capsule of radius
            // 0.4, so that it does not begin inside it.
            hits += world.raycast({p.x + dir * 0.5f, 0, p.z}, {dir, 0, 0}, 25, mask, hit);
        }
        // Keep them on the field: wrap round at the ends.
        for (eng::Node* n : nodes) {
            eng::Vec3 p = n->localPosition();
            // The new place, 18, lies inside the limit of 19, so a wrapped soldier is not sent
            // straight back.
            if (p.x > 19 || p.x < -19) {
                n->setLocalPosition({p.x > 0 ? -18.f : 18.f, 0, p.z});
            }
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_StepWithRays)->Arg(150)->Unit(benchmark::kMicrosecond);
