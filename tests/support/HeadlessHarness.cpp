// The headless harness.
#include "support/HeadlessHarness.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/device/PreferredLocales.h"
#include "platform/input/Input.h"

namespace dc::test {
namespace {

// Owns an engine with no real output and steps it by hand, so virtual time moves only when a test
// asks. The constructor sets the global seed, locale and data folder before it creates the engine,
// then loads a first scene so that root() has one to return. Waiting and dragging both come down
// to engine frames of kFrame seconds. Each harness gets its own folder, named from the process id
// and a counter, and a leftover of that name is emptied first.
std::string makeTempFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("dc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}

}  // namespace

HeadlessHarness::HeadlessHarness(uint64_t seed) {
    eng::Random::Seed(seed);
    // The device speaks Persian, whatever the machine running the tests prefers.
    eng::PreferredLocales::setOverride(std::vector<std::string>{"fa"});
    dataFolder_ = makeTempFolder();
    eng::Paths::setDataFolder(dataFolder_);
    // The raw pointer is kept before ownership moves to the engine, so audio() is valid only while
    // the engine lives; the clock below is handled the same way.
    auto audio = std::make_unique<eng::SilentAudioBackend>();
    audio_ = audio.get();
    engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::NullRenderer>(), std::move(audio));
    auto clock = std::make_unique<eng::ManualWallClock>(eng::Ticks::fromDateTime({2026, 1, 1, 12, 0, 0}));
    wallClock_ = clock.get();
    engine_->setWallClock(std::move(clock));
    loadScene("test", [](eng::Scene&) {});
}

HeadlessHarness::~HeadlessHarness() {
    // The engine goes first, while its data folder still exists.
    engine_.reset();
    eng::PreferredLocales::setOverride(std::nullopt);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

eng::Node& HeadlessHarness::root() {
    return engine_->scenes().activeScene()->root();
}

void HeadlessHarness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->frame(kFrame);
    }
}

void HeadlessHarness::drag(eng::Vec2 from, eng::Vec2 to, int frames) {
    engine_->input().pointerDown(1, from);
    advanceFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames t runs 0.25, 0.5, 0.75, 1, so the last move ends at the target.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        engine_->input().pointerMove(1, from + (to - from) * t);
        advanceFrames(1);
    }
    engine_->input().pointerUp(1, to);
    advanceFrames(1);
}

void HeadlessHarness::advance(double seconds) {
    // Rounds to whole frames: 0.5 s is 30 frames. A positive time that rounds to 0, such as 0.005
    // s (0.3 frames), still runs one.
    int frames = static_cast<int>(seconds / kFrame + 0.5 - 1e-9);
    advanceFrames(frames < 1 && seconds > 0 ? 1 : frames);
}

bool HeadlessHarness::advanceUntil(const std::function<bool()>& predicate, double limitSeconds) {
    const double end = engine_->clock().time() + limitSeconds;
    // The small tolerance keeps rounding in the summed frame times from adding an extra frame at
    // the limit.
    while (engine_->clock().time() < end - 1e-9) {
        engine_->frame(kFrame);
        if (predicate()) {
            return true;
        }
    }
    return predicate();
}

void HeadlessHarness::loadScene(const std::string& name, std::function<void(eng::Scene&)> builder) {
    engine_->scenes().registerScene(name, std::move(builder));
    engine_->scenes().loadScene(name);
    engine_->frame(kFrame);
}

}  // namespace dc::test
