// Cost of one engine frame with 1,000 nodes, 1,000 running tweens, 1,000 pending scheduled calls and
// 1,000 suspended routines, on the headless engine.
#include <benchmark/benchmark.h>

#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace {

// Turns its node by one more degree on each update, so every node's rotation changes in every
// measured frame.
class Spinner : public eng::Component {
public:
    void update() override { node().setLocalEulerAngles({0, 0, angle_ += 1}); }

private:
    float angle_ = 0;
};

// Never returns: after each wait it suspends again for 3600, so the routine costs the engine its
// waiting, not its work.
eng::Routine idle() {
    for (;;) {
        co_await eng::WaitSeconds{3600};
    }
}

void BM_EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    dc::test::HeadlessHarness h;
    eng::Node& root = h.root();
    for (int i = 0; i < n; ++i) {
        eng::Node& node = root.createChild("n" + std::to_string(i));
        auto& c = node.addComponent<Spinner>();
        c.moveYTo(node, 1, 1, {.ease = eng::Ease::InOutSine, .pingPongCycles = -1});
        // The delays differ per node: with n = 1000 they run from 3600 to 4599, so the pending
        // calls do not share one due time.
        c.invoke("Later", 3600 + i, [] {});
        c.startRoutine(idle());
    }
    for (auto _ : state) {
        h.engine().frame(dc::test::HeadlessHarness::kFrame);
    }
    // Counted after the timed loop; a figure below n would show that part of the load ended during
    // the run.
    state.counters["tweens"] = static_cast<double>(h.engine().tweens().runningCount());
    state.counters["routines"] = static_cast<double>(h.engine().routines().runningCount());
    state.counters["scheduled"] = static_cast<double>(h.engine().scheduler().pendingCount());
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
