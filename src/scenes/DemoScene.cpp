// The demo scene: a few boxes that bob with tweens, a routine that counts seconds, and a repeating call.
#include "scenes/DemoScene.h"

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {

// Sets three boxes bobbing, logs a heartbeat every second and runs a count-down, all begun from
// start on the node that build adds to the scene. The three run side by side on the engine's time
// and share no state.
class DemoDirector : public eng::Component {
public:
    void start() override {
        for (int i = 0; i < 3; ++i) {
            eng::Node& box = node().createChild("Box" + std::to_string(i));
            box.addComponent<eng::Sprite>().color = eng::Color::parse(i % 2 ? "#D92626" : "#1428A5");
            box.setLocalPosition({static_cast<float>(i), 0, 0});
            // The delay grows by 0.2 s per box, so they move as a wave.
            moveYTo(box, 1, 0.5f, {.ease = eng::Ease::InOutSine, .delay = 0.2f * i, .pingPongCycles = -1});
        }
        invokeRepeating("Heartbeat", 1, 1, [this] { eng::Log::info("demo: ", ++beats_, " s of game time"); });
        startRoutine(countDown());
    }

private:
    // Each co_await hands control back to the engine, so "go" comes about 1.5 s after the first
    // line.
    eng::Routine countDown() {
        for (int i = 3; i > 0; --i) {
            eng::Log::info("demo: count-down ", i);
            co_await eng::WaitSeconds{0.5};
        }
        eng::Log::info("demo: go");
    }

    int beats_ = 0;
};

}  // namespace

namespace DemoScene {

void build(eng::Scene& scene) {
    scene.root().createChild("Director").addComponent<DemoDirector>();
}

}  // namespace DemoScene
