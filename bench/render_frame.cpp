// One frame of drawing at 1280 x 720 with the software renderer offscreen: 500 sprites (300 battlefield
// soldiers sorted by depth, 200 interface icons) and 100 labels, with the text cached and uncached,
// at the match's sprite size (64 pixels) and at half of it. The renderer leaves out a frame that shows
// nothing new, so every measured frame is asked to be drawn whole (as after a camera move), and one
// case moves the soldiers instead (a battle frame: only what they cover is drawn again). The counter
// "presented" is the share of iterations that drew and presented a frame: 1 when the figure is real.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "support/HeadlessHarness.h"

namespace {

struct FrameScene {
    dc::test::HeadlessHarness harness;
    eng::SdlRenderer* renderer = nullptr;

    // spritePixels: the soldiers' drawn width (the match draws them at about 64); icons are 5/8 of it.
    explicit FrameScene(int spritePixels) {
        eng::Log::setEchoToStderr(false);
        auto r = std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.offscreen = true});
        renderer = r.get();
        harness.engine().setRenderer(std::move(r));
        eng::Node& root = harness.root();
        const float unit = spritePixels / 1.4f;
        root.createChild("Camera").addComponent<eng::Camera>().pixelsPerUnit = unit;
        const char* armies[] = {"Soldiers/Knights/preview", "Soldiers/Vikings/preview",
                                "Soldiers/Ninjas/preview"};
        for (int i = 0; i < 300; ++i) {
            eng::Node& n = root.createChild("Soldier");
            n.setLocalPosition(
                {(-12.0f + (i % 30) * 0.8f) * 46 / unit, 0, (-4.0f + (i / 30) * 0.9f) * 46 / unit});
            auto& s = n.addComponent<eng::Sprite>();
            s.picture = armies[i % 3];
            s.size = {1.4f, 1.3f};
            s.pivot = {0.5f, 0.94f};
        }
        eng::Node& ui = root.createChild("Canvas");
        ui.addComponent<eng::Canvas>();
        const char* icons[] = {"UI/ic_coin", "UI/ic_energy_full", "UI/ic_castle", "UI/ic_army"};
        for (int i = 0; i < 200; ++i) {
            eng::Node& n = ui.createChild("Icon");
            n.setLocalPosition({30.0f + (i % 25) * 50, 40.0f + (i / 25) * 80, 0});
            auto& s = n.addComponent<eng::Sprite>();
            s.picture = icons[i % 4];
            s.size = {spritePixels * 0.625f, spritePixels * 0.625f};
        }
        for (int i = 0; i < 100; ++i) {
            eng::Node& n = ui.createChild("Label");
            n.setLocalPosition({70.0f + (i % 10) * 125, 70.0f + (i / 10) * 66, 0});
            auto& l = n.addComponent<eng::Label>();
            // Every fourth label is Persian (shaped presentation forms), the rest English with digits.
            l.text = i % 4 == 3 ? "\uFEE9\uFEED\uFEAE\uFB94 " + std::to_string(i)
                                : "Coins " + std::to_string(1000 + i);
            l.fontSize = 22;
            l.color = eng::Color::white();
            l.outlineColor = eng::Color::parse("#2B1B0E");
            l.outlineWidth = i % 2 ? 2 : 0;
            l.font = i % 3 ? "Regular" : "Bold";
        }
        harness.advanceFrames(2);  // pictures rasterised, text rendered
    }

    // Frames drawn and presented per iteration since `before`.
    double presentedSince(unsigned long before, const benchmark::State& state) const {
        return static_cast<double>(renderer->presentedFrames() - before) /
               static_cast<double>(state.iterations());
    }
};

void BM_FrameOnceTextIsCached(benchmark::State& state) {
    FrameScene scene(static_cast<int>(state.range(0)));
    const unsigned long before = scene.renderer->presentedFrames();
    for (auto _ : state) {
        scene.renderer->requestRedraw();
        scene.harness.engine().frame(dc::test::HeadlessHarness::kFrame);
    }
    state.counters["draws"] = scene.renderer->lastDrawCount();
    state.counters["presented"] = scene.presentedSince(before, state);
}
BENCHMARK(BM_FrameOnceTextIsCached)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_FrameRenderingAllTextAnew(benchmark::State& state) {
    FrameScene scene(static_cast<int>(state.range(0)));
    const unsigned long before = scene.renderer->presentedFrames();
    for (auto _ : state) {
        scene.renderer->text().clearCache();
        scene.renderer->requestRedraw();
        scene.harness.engine().frame(dc::test::HeadlessHarness::kFrame);
    }
    state.counters["draws"] = scene.renderer->lastDrawCount();
    state.counters["presented"] = scene.presentedSince(before, state);
}
BENCHMARK(BM_FrameRenderingAllTextAnew)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

// The soldiers step a little every frame, as in a battle: the part of the screen they cover is drawn
// again, the rest of the interface stays.
void BM_FrameWithSoldiersMoving(benchmark::State& state) {
    FrameScene scene(static_cast<int>(state.range(0)));
    std::vector<eng::Node*> soldiers;
    eng::Node& root = scene.harness.root();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (root.child(i).name() == "Soldier") {
            soldiers.push_back(&root.child(i));
        }
    }
    const unsigned long before = scene.renderer->presentedFrames();
    float step = 0.02f;
    for (auto _ : state) {
        for (eng::Node* soldier : soldiers) {
            eng::Vec3 at = soldier->localPosition();
            at.x += step;
            soldier->setLocalPosition(at);
        }
        step = -step;
        scene.harness.engine().frame(dc::test::HeadlessHarness::kFrame);
    }
    state.counters["draws"] = scene.renderer->lastDrawCount();
    state.counters["presented"] = scene.presentedSince(before, state);
    state.counters["partial"] = scene.renderer->lastFramePartial() ? 1 : 0;
}
BENCHMARK(BM_FrameWithSoldiersMoving)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The fixed cost of a frame: clearing and presenting 1280 x 720 with nothing on it.
void BM_EmptyFrame(benchmark::State& state) {
    eng::Log::setEchoToStderr(false);
    dc::test::HeadlessHarness harness;
    harness.engine().setRenderer(
        std::make_unique<eng::SdlRenderer>(eng::SdlRendererOptions{.offscreen = true}));
    harness.root().createChild("Camera").addComponent<eng::Camera>();
    auto* renderer = static_cast<eng::SdlRenderer*>(&harness.engine().renderer());
    for (auto _ : state) {
        renderer->requestRedraw();
        harness.engine().frame(dc::test::HeadlessHarness::kFrame);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
