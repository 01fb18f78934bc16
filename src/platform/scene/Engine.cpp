// The frame loop.
#include "platform/scene/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

// The renderer and audio backend are checked before g_current is set, because a constructor that
// throws never runs the destructor that would clear it. The touch router is registered before the
// focus navigator, and input systems run in that order.
Engine::Engine(std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioBackend> audio)
    : wallClock_(std::make_unique<SystemWallClock>()),
      scheduler_(clock_),
      routines_(clock_),
      tweens_(clock_),
      renderer_(std::move(renderer)),
      audio_(std::move(audio)) {
    if (g_current) {
        throw std::logic_error("an engine already exists; destroy it before creating another");
    }
    if (!renderer_ || !audio_) {
        throw std::invalid_argument(
            "the engine needs a renderer and an audio backend (use the null ones headless)");
    }
    g_current = this;
    touchRouter_ = std::make_unique<TouchRouter>(*this);
    addInputSystem([this] { touchRouter_->route(); });
    focus_ = std::make_unique<FocusNavigator>(*this);
    addInputSystem([this] { focus_->update(); });
}

Engine::~Engine() {
    // Scenes go first, while the scheduler, routines and tweens still exist for their components to leave.
    scenes_.unloadAll();
    sweep();
    // Cleared last, so onDestroy hooks run by unloadAll() can still reach Engine::current().
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) {
        throw std::logic_error("no engine is running: create an eng::Engine (or the test harness) first");
    }
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::addFixedStepSystem(FixedStepSystem* system) {
    fixedSystems_.push_back(system);
}

void Engine::removeFixedStepSystem(FixedStepSystem* system) {
    std::erase(fixedSystems_, system);
}

void Engine::frame(double realDelta) {
    realDelta = std::clamp(realDelta, 0.0, kMaxFrameTime);
    clock_.advance(realDelta);
    wallClock_->advance(realDelta);

    // Cleared before input, so marks made during a frame last through its rendering and until the
    // next frame begins.
    ambientMarks_.clear();
    if (inputPump_) {
        inputPump_(input_);
    }
    input_.dispatch();
    for (auto& system : inputSystems_) {
        system();
    }
    updateComponents();
    scheduler_.run();
    routines_.run();
    tweens_.run();
    stepPhysics();
    audio_->update(clock_.realTime());
    renderer_->render(*this);

    sweep();
    scenes_.endOfFrame();
    if (scenes_.takeJustBuilt()) {
        renderer_->prepare();
    }
    // Catches whatever was destroyed while the scenes were swapped or built; returns at once if
    // nothing was.
    sweep();
}

std::vector<const void*> Engine::ambientTargets() const {
    std::vector<const void*> targets = tweens_.endlessTargets();
    targets.insert(targets.end(), ambientMarks_.begin(), ambientMarks_.end());
    return targets;
}

void Engine::updateComponents() {
    // The list is complete before any hook runs, so a component added during the walk gets its
    // first update next frame.
    walk_.clear();
    scenes_.persistentRoot().collectActiveComponents(walk_);
    if (Scene* scene = scenes_.activeScene()) {
        scene->root().collectActiveComponents(walk_);
    }
    // A component destroyed or disabled by an earlier one in this walk is skipped; destruction itself
    // waits for the end of the frame, so the pointers stay valid.
    for (Component* c : walk_) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (!c->started_) {
            c->started_ = true;
            c->start();
            // start() may disable or destroy its own component. started_ stays set, so enabling it
            // later goes straight to update().
            if (!c->isActiveAndEnabled()) {
                continue;
            }
        }
        c->update();
    }
}

void Engine::stepPhysics() {
    if (fixedSystems_.empty()) {
        return;
    }
    // Time left over carries into the next frame: from zero, 0.04 s runs two steps and keeps about
    // 0.0067 s. The 1e-9 stops rounding from delaying a step that is due.
    physicsAccumulator_ += clock_.deltaTime();
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        // A copy, so a system may add or remove systems while stepping; the change counts from the
        // next step.
        auto systems = fixedSystems_;
        for (FixedStepSystem* s : systems) {
            s->fixedStep(kFixedStep);
        }
        physicsAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) {
        // A delta of 0.25 s is worth 15 steps: five run and the other ten are dropped.
        physicsAccumulator_ = 0;  // drop the rest rather than spiral
    }
}

void Engine::sweep() {
    if (!sweepPending_) {
        return;
    }
    // Reset before the walk, so a destroy() called from an onDestroy hook requests another sweep.
    sweepPending_ = false;
    scenes_.persistentRoot().sweep();
    if (Scene* scene = scenes_.activeScene()) {
        scene->root().sweep();
    }
    if (Scene* scene = scenes_.preparingScene()) {
        scene->root().sweep();
    }
}

}  // namespace eng
