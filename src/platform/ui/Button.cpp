// Button looks and clicks.
#include "platform/ui/Button.h"

#include "platform/input/TapArea.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace eng {

// Drives a button's look and click from the tap area on its node. start() comes first: it finds or
// adds the area, records the node's scale and hooks the click. After that update() picks a state
// from interactable_ and the area's press, and apply() writes its look to the sprite and the node.
// A copy takes the looks and interactable_ but leaves applied_ false, so its own start() sets up
// its scale and listener.
Button::Button(const Button& other)
    : Cloneable<Button>(other),
      normal(other.normal),
      pressed(other.pressed),
      disabled(other.disabled),
      interactable_(other.interactable_) {}

TapArea* Button::area() const {
    return node().getComponent<TapArea>();
}

void Button::start() {
    // A button without its own tap area takes the size of its sprite.
    if (!area()) {
        TapArea& tap = node().addComponent<TapArea>();
        if (Sprite* sprite = node().getComponent<Sprite>()) {
            tap.size = sprite->size;
            tap.pivot = sprite->pivot;
        }
    }
    area()->focusable = true;
    if (Sprite* sprite = node().getComponent<Sprite>(); sprite && normal.picture.empty()) {
        normal.picture = sprite->picture;
    }
    // Read before the first apply(), which changes the node's scale.
    baseScale_ = node().localScale();
    clickListener_ = area()->onClick.add([this](const Touch&) { click(); });
    apply(interactable_ ? State::Normal : State::Disabled);
}

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    // Before start() only the flag is kept, since baseScale_ is not read yet; start() then applies
    // it.
    if (hasNode() && applied_) {
        apply(interactable ? (state_ == State::Pressed ? State::Pressed : State::Normal) : State::Disabled);
    }
}

void Button::click() {
    if (interactable_ && isActiveAndEnabled()) {
        onClick.raise();
    }
}

void Button::update() {
    TapArea* tap = area();
    const State wanted = !interactable_            ? State::Disabled
                         : tap && tap->isPressed() ? State::Pressed
                                                   : State::Normal;
    apply(wanted);
}

void Button::onDisable() {
    if (applied_ && state_ == State::Pressed) {
        apply(State::Normal);
    }
}

void Button::apply(State state) {
    // applied_ lets the first call through although state_ already starts as Normal.
    if (applied_ && state == state_) {
        return;
    }
    applied_ = true;
    state_ = state;
    const ButtonLook& look = state == State::Pressed ? pressed : state == State::Disabled ? disabled : normal;
    if (Sprite* sprite = node().getComponent<Sprite>()) {
        sprite->picture = look.picture.empty() ? normal.picture : look.picture;
        sprite->color = look.color;
    }
    // Scaled from the stored base, so looks do not add up: a base of 2 gives 1.88 when pressed and
    // 2 again afterwards.
    node().setLocalScale(baseScale_ * look.scale);
}

}  // namespace eng
