// The engine: owns the clocks, the scheduler, routines, tweens, scenes, input, audio and the renderer,
// and runs one frame in a fixed order (see frame()).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/input/TouchRouter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/FocusNavigator.h"

namespace eng {

// Something stepped at the fixed physics rate inside the frame (the physics world).
class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    virtual void fixedStep(double seconds) = 0;
};

class Engine {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr int kMaxFixedStepsPerFrame = 5;  // catch-up cap after a long frame
    static constexpr double kMaxFrameTime = 0.25;     // longer frames (a stall, a debugger) count as this

    // There is one engine at a time; it becomes Engine::current() until destroyed.
    Engine(std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioBackend> audio);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    FrameClock& clock() { return clock_; }
    WallClock& wallClock() { return *wallClock_; }
    void setWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    // Touch-down and touch-up events with the picked object; the first input system of every frame.
    TouchRouter& touchRouter() { return *touchRouter_; }
    // The keyboard's and gamepad's focus over the tap areas; the input system after the touch router.
    FocusNavigator& focus() { return *focus_; }
    Renderer& renderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    AudioBackend& audio() { return *audio_; }
    AudioMixer& mixer() { return mixer_; }

    // Called at the start of every frame's input stage, before queued input is applied (the SDL event pump).
    void setInputPump(std::function<void(Input&)> pump) { inputPump_ = std::move(pump); }
    // Systems run after the input is applied, before the components' updates (the touch router).
    void addInputSystem(std::function<void()> system) { inputSystems_.push_back(std::move(system)); }
    void addFixedStepSystem(FixedStepSystem* system);
    void removeFixedStepSystem(FixedStepSystem* system);

    // One frame that lasted realDelta seconds:
    //   1. input        pump platform events, apply queued input, run input systems
    //   2. updates      start() then update() of every active component (persistent nodes first)
    //   3. scheduled    named delayed and repeating calls that are due
    //   4. routines     every routine whose wait is over
    //   5. tweens       every running tween
    //   6. physics      fixed steps of kFixedStep for the time that passed (at most kMaxFixedStepsPerFrame)
    //   7. render       audio volumes, then drawing
    //   8. end          destroyed nodes and components are removed; a requested scene change happens
    void frame(double realDelta);

    // Ambient motion: what moves on its own for ever (an idle loop, a breathing button) while nothing
    // happens. A component marks its target every frame it is such motion; the endless ping-pong
    // tweens count too. The renderer draws frames whose only change is that motion at a lower rate.
    void markAmbient(const void* target) { ambientMarks_.push_back(target); }
    std::vector<const void*> ambientTargets() const;

    // Set by Node/Component::destroy so that the end of the frame sweeps.
    void scheduleSweep() { sweepPending_ = true; }

private:
    void updateComponents();
    void stepPhysics();
    void sweep();

    FrameClock clock_;
    std::unique_ptr<WallClock> wallClock_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    TweenManager tweens_;
    SceneManager scenes_;
    Input input_;
    std::unique_ptr<TouchRouter> touchRouter_;
    std::unique_ptr<FocusNavigator> focus_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    AudioMixer mixer_;
    std::function<void(Input&)> inputPump_;
    std::vector<const void*> ambientMarks_;  // this frame's
    std::vector<std::function<void()>> inputSystems_;
    std::vector<FixedStepSystem*> fixedSystems_;
    double physicsAccumulator_ = 0;
    bool sweepPending_ = false;
    std::vector<Component*> walk_;
};

}  // namespace eng
