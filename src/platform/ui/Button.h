// A button: a tap area with normal, pressed and disabled looks on the node's sprite, and a click event
// raised when a press is released over it while it is interactable.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Sprite;
class TapArea;

struct ButtonLook {
    std::string picture;  // empty keeps the sprite's picture
    Color color = Color::white();
    float scale = 1;  // times the node's own scale
};

class Button : public Cloneable<Button> {
public:
    enum class State { Normal, Pressed, Disabled };

    Button() = default;
    Button(const Button& other);  // copies the looks, not the listeners

    // Tints of the node's sprite; the normal look's picture defaults to the sprite's own.
    ButtonLook normal;
    ButtonLook pressed{"", Color(0.82f, 0.82f, 0.82f), 0.94f};
    ButtonLook disabled{"", Color(0.55f, 0.55f, 0.55f, 0.75f), 1};
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    State state() const { return state_; }
    // Raises onClick as a tap would (does nothing while not interactable).
    void click();

    void start() override;
    void update() override;
    void onDisable() override;

private:
    void apply(State state);
    TapArea* area() const;

    bool interactable_ = true;
    State state_ = State::Normal;
    bool applied_ = false;
    Vec3 baseScale_ = Vec3::one();
    ListenerId clickListener_ = 0;
};

}  // namespace eng
