// What a line looks and sounds like: its mesh and shadow sprites follow the Line's drawn state, colour
// and drawer (each side has its own picture); drawing it bursts a particle effect and plays its draw
// sound; the hint makes it blink.
#pragma once

#include <array>
#include <string>

#include "board/BoardPalette.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class Sprite;
}  // namespace eng
class Line;

class LineView : public eng::Component {
public:
    Line* line = nullptr;
    eng::Sprite* meshRenderer = nullptr;        // the drawn line
    eng::Sprite* shadowMeshRenderer = nullptr;  // its "shadow" child
    eng::Sprite* slotRenderer = nullptr;        // the faint guide of a line not drawn yet
    // By the drawer's side (player one's also before the line is drawn): player two's lines are dashed.
    std::array<std::string, 2> meshPictures, shadowPictures;
    eng::ParticleSystem* lineDrawParticleEffect = nullptr;
    eng::AudioSource* audioSource = nullptr;
    std::string lineDrawSFX, lineHoverSFX;  // chosen at creation from the board's lists
    bool vertical = false;                  // runs along Z (a Left or Right line)
    float length = 2;                       // world units

    // The hover marker arrived on this line.
    void HoverAction();
    // The colour the hint blinks to from white: the player's own, since the hint shows the player's line.
    eng::Color hintColor = BoardPalette::LastLine(PlayersSide::PlayerOne);

    // Hint: starts blinking between white and hintColor 0.5 s from now, until StopHighLight().
    void HighLight();
    void StopHighLight();
    bool isHighlighted() const { return highlighted_; }

    void update() override;

private:
    void Sync();
    bool wasActivated_ = false;
    bool highlighted_ = false;
    bool blinkShown_ = false;
    eng::Color blinkColor_;
    eng::TweenId blinkTween_ = 0;
};
