// Implemented by a component that wants to hear when a collider of its node starts or stops touching a
// trigger (or, on a trigger's node, when something enters it).
#pragma once

namespace eng {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // Called after the physics step in which the overlap began or ended; `other` is the collider on the
    // far side. Both colliders are still enabled when this is called.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
};

}  // namespace eng
