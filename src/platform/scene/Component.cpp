// Component lifecycle and the conveniences that route timing work to the engine with this component as owner.
#include "platform/scene/Component.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {

// Passes timing work to the current engine's scheduler, routines and tweens with this component as
// owner, so releaseOwnedWork can end it all without knowing any ids. That happens in destroy() and
// again in the destructor. Both setEnabled and destroy() go through setActiveAndEnabled, which
// calls onEnable or onDisable only on a real change. destroy() marks the component and asks for a
// sweep rather than deleting anything itself.
Component::~Component() {
    releaseOwnedWork();
}

void Component::releaseOwnedWork() {
    // A component can be destroyed with no engine running, and Engine::current() would then throw
    // inside a destructor.
    if (Engine::exists()) {
        Engine& e = Engine::current();
        e.scheduler().cancelAll(this);
        e.routines().stopAll(this);
        e.tweens().cancelOwner(this);
    }
}

Engine& Component::engine() const {
    return Engine::current();
}

std::unique_ptr<Component> Component::clone() const {
    // typeid on the dereferenced object names the derived class, which is the one that lacks
    // clone().
    throw std::logic_error(std::string("component ") + typeid(*this).name() +
                           " cannot be copied from a template: derive it from eng::Cloneable");
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Without a node only the flag is stored, and no hook runs.
    if (node_) {
        setActiveAndEnabled(enabled_ && node_->activeInHierarchy() && !destroyed_);
    }
}

bool Component::isActiveAndEnabled() const {
    return activeAndEnabled_;
}

void Component::setActiveAndEnabled(bool value) {
    if (value == activeAndEnabled_) {
        return;
    }
    // Stored before the hook runs, so a hook that asks isActiveAndEnabled() or changes the state
    // again sees the new value.
    activeAndEnabled_ = value;
    if (value) {
        onEnable();
    } else {
        onDisable();
    }
}

void Component::destroy() {
    if (destroyed_) {
        return;
    }
    // onDisable runs before the owned work is released, so anything it schedules is cancelled as
    // well.
    setActiveAndEnabled(false);
    destroyed_ = true;
    releaseOwnedWork();  // gone now, not at the end of the frame when it is removed
    if (Engine::exists()) {
        Engine::current().scheduleSweep();
    }
}

void Component::invoke(const std::string& name, double delay, std::function<void()> fn) {
    // A zero or negative delay runs fn before invoke returns; nothing is scheduled, so there is
    // nothing to cancel afterwards.
    if (delay <= 0) {
        fn();
        return;
    }
    engine().scheduler().schedule(this, name, delay, -1, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, double delay, double period,
                                std::function<void()> fn) {
    // The immediate call replaces the first scheduled one: delay 0 and period 2 call now, then
    // first after 2 seconds, not twice at once.
    if (delay <= 0) {
        fn();
        delay = period;
    }
    engine().scheduler().schedule(this, name, delay, period, std::move(fn));
}

void Component::invokeRealTime(const std::string& name, double delay, std::function<void()> fn) {
    if (delay <= 0) {
        fn();
        return;
    }
    // The last argument is what sets this apart from invoke, which leaves it at its default and
    // runs on game time.
    engine().scheduler().schedule(this, name, delay, -1, std::move(fn), true);
}

void Component::cancelInvoke(const std::string& name) {
    engine().scheduler().cancel(this, name);
}

void Component::cancelAllInvokes() {
    engine().scheduler().cancelAll(this);
}

bool Component::isInvoking(const std::string& name) const {
    return engine().scheduler().isScheduled(this, name);
}

RoutineRunner::Id Component::startRoutine(Routine routine) {
    return engine().routines().start(this, std::move(routine));
}

// The id alone picks the routine; the owner is not passed along.
void Component::stopRoutine(RoutineRunner::Id id) {
    engine().routines().stop(id);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(this);
}

bool Component::isRoutineRunning(RoutineRunner::Id id) const {
    return engine().routines().isRunning(id);
}

TweenId Component::tweenFloat(float from, float to, float duration, std::function<void(float)> onUpdate,
                              TweenOptions options) {
    return engine().tweens().tweenFloat(this, from, to, duration, std::move(onUpdate), std::move(options));
}

TweenId Component::tweenColor(Color from, Color to, float duration, std::function<void(Color)> onUpdate,
                              TweenOptions options) {
    return engine().tweens().tweenColor(this, from, to, duration, std::move(onUpdate), std::move(options));
}

TweenId Component::tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate,
                             TweenOptions options) {
    return engine().tweens().tweenVec3(this, from, to, duration, std::move(onUpdate), std::move(options));
}

TweenId Component::moveTo(Node& target, Vec3 localPosition, float duration, TweenOptions options) {
    // Replaces any target the caller put in the options. The lambda below holds a plain pointer to
    // the node, so the tween must end when the node is destroyed.
    options.target = &target;
    Node* n = &target;
    return tweenVec3(
        target.localPosition(), localPosition, duration, [n](Vec3 p) { n->setLocalPosition(p); },
        std::move(options));
}

TweenId Component::moveYTo(Node& target, float localY, float duration, TweenOptions options) {
    options.target = &target;
    Node* n = &target;
    return tweenFloat(
        target.localPosition().y, localY, duration,
        [n](float y) {
            // The position is read afresh at each step so that only y is overwritten; x and z may
            // be moved by something else meanwhile.
            Vec3 p = n->localPosition();
            p.y = y;
            n->setLocalPosition(p);
        },
        std::move(options));
}

TweenId Component::scaleTo(Node& target, Vec3 localScale, float duration, TweenOptions options) {
    options.target = &target;
    Node* n = &target;
    return tweenVec3(
        target.localScale(), localScale, duration, [n](Vec3 s) { n->setLocalScale(s); }, std::move(options));
}

// The angles are passed on as plain numbers, with no wrapping here: going from 350 to 10 is a
// change of -340 degrees, so pass 370 for a turn of 20.
TweenId Component::rotateTo(Node& target, Vec3 localEulerDegrees, float duration, TweenOptions options) {
    options.target = &target;
    Node* n = &target;
    return tweenVec3(
        target.localEulerAngles(), localEulerDegrees, duration, [n](Vec3 r) { n->setLocalEulerAngles(r); },
        std::move(options));
}

void Component::cancelTween(TweenId id) {
    engine().tweens().cancel(id);
}

bool Component::isTweenRunning(TweenId id) const {
    return engine().tweens().isRunning(id);
}

}  // namespace eng
