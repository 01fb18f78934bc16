// Components: behaviour attached to a Node, with lifecycle hooks and the routines, named scheduled calls
// and tweens they own (all of which end when the component is destroyed).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"

namespace eng {

class Engine;
class Node;

class Component {
public:
    Component() = default;
    // A copy (made when a node tree is copied from a template) belongs to no node and owns nothing yet.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node& node() const { return *node_; }
    bool hasNode() const { return node_ != nullptr; }  // false for a template copy not yet attached
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }
    // Removes this component from its node at the end of the frame.
    void destroy();

    // Copying a template's component; a component that is never copied from a template need not override.
    virtual std::unique_ptr<Component> clone() const;

    // --- hooks --------------------------------------------------------------------------------------
    virtual void awake() {}      // once, when added to a node
    virtual void start() {}      // once, before the first update
    virtual void update() {}     // every frame while active and enabled
    virtual void onEnable() {}   // on becoming active and enabled
    virtual void onDisable() {}  // on ceasing to be active and enabled
    virtual void onDestroy() {}  // once, before the component goes away

    // --- scheduled calls by name (game time, seconds) ------------------------------------------------
    // A delay of 0 calls at once (and, when repeating, again every period).
    void invoke(const std::string& name, double delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, double delay, double period, std::function<void()> fn);
    void invokeRealTime(const std::string& name, double delay, std::function<void()> fn);
    // Removes every pending call of that name of this component.
    void cancelInvoke(const std::string& name);
    void cancelAllInvokes();
    bool isInvoking(const std::string& name) const;

    // --- routines -------------------------------------------------------------------------------------
    // Runs the routine at once up to its first wait; returns its id (0 if it already finished).
    RoutineRunner::Id startRoutine(Routine routine);
    void stopRoutine(RoutineRunner::Id id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineRunner::Id id) const;

    // --- tweens ---------------------------------------------------------------------------------------
    TweenId tweenFloat(float from, float to, float duration, std::function<void(float)> onUpdate,
                       TweenOptions options = {});
    TweenId tweenColor(Color from, Color to, float duration, std::function<void(Color)> onUpdate,
                       TweenOptions options = {});
    TweenId tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate,
                      TweenOptions options = {});
    // Node tweens: the node is the tween's target, so destroying it cancels the tween.
    TweenId moveTo(Node& target, Vec3 localPosition, float duration, TweenOptions options = {});
    TweenId moveYTo(Node& target, float localY, float duration, TweenOptions options = {});
    TweenId scaleTo(Node& target, Vec3 localScale, float duration, TweenOptions options = {});
    TweenId rotateTo(Node& target, Vec3 localEulerDegrees, float duration, TweenOptions options = {});
    void cancelTween(TweenId id);
    bool isTweenRunning(TweenId id) const;

private:
    friend class Node;
    friend class Engine;
    void setActiveAndEnabled(bool value);
    void releaseOwnedWork();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool activeAndEnabled_ = false;
    bool destroyed_ = false;
};

// Gives a component class clone() by copy construction: class Foo : public eng::Cloneable<Foo> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace eng
