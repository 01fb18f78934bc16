// The on/off switch of one sound channel (music or effects): a knob that slides between two marks and a
// filler bar that fills and changes colour with it.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/Tween.h"
#include "platform/scene/Component.h"

namespace eng {
class Button;
class FillSprite;
class Node;
class Sprite;
}  // namespace eng

namespace eng {
class Button;
class FillSprite;
class Node;
class Sprite;
}  // namespace eng

enum class VolumeSwitcherTypes { SFXVolume = 0, MusicVolume = 1 };
enum class OnOrOff { On = 0, Off = 1 };

// Set-up (SoundSetup::createVolumeSwitcher in src/scenes builds one):
//   switch node    VolumeSwitcher (type, colours, the four references below), eng::TapArea + eng::Button:
//                  a Button on the switch node is wired at start to ToggleMusicVolume / ToggleSfxVolume
//                  by `type`, so nothing else needs to listen to it
//     "Back"       eng::Sprite "Dialogs/toggle_back"
//     "Filler"     eng::FillSprite "Dialogs/toggle_fill"            -> fillerSprite
//     "OnPos"      empty marker node, the knob's place when on      -> toggleSpriteOnPos
//     "OffPos"     empty marker node, the knob's place when off     -> toggleSpriteOffPos
//     "Knob"       eng::Sprite "Dialogs/toggle_knob" (drawn last)   -> toggleSprite
//   The knob and the two markers must share one parent: the knob moves to the markers' local positions.
// The switch reads the stored setting when it starts and shows it; a tap flips the channel through
// musicManager::Get() (which stores it). Its tweens run on real time, so it also works in a pause menu
// that stops game time.
class VolumeSwitcher : public eng::Component {
public:
    // Settings.
    VolumeSwitcherTypes type = VolumeSwitcherTypes::SFXVolume;
    eng::Color onColor = eng::Color::parse("#6DB33FFF");
    eng::Color offColor = eng::Color::parse("#8C857AFF");
    eng::FillSprite* fillerSprite = nullptr;
    eng::Sprite* toggleSprite = nullptr;
    eng::Node* toggleSpriteOnPos = nullptr;
    eng::Node* toggleSpriteOffPos = nullptr;
    float tweenDuration = 0.5f;               // seconds
    eng::Ease tweenEase = eng::Ease::Linear;  // of the knob's move; colours and fill are linear

    OnOrOff currentState = OnOrOff::On;
    eng::TweenId moveTweenId = 0;
    eng::TweenId fillTweenId = 0;
    eng::TweenId colorToggleTweenId = 0;
    eng::TweenId colorFillerTweenId = 0;

    // Shows the stored setting of this switch's channel (on when it cannot be read).
    void LoadVolumeStatesFromDB();
    // Flip the channel (mute or unmute it, stored) and the switch's look.
    void ToggleMusicVolume();
    void ToggleSfxVolume();
    // Only the look and currentState; the sound is left alone (for a switch that follows another one).
    void TurnOn();
    void TurnOff();

    void start() override;
    void onDestroy() override;

private:
    void Toggle(bool music);
    void ShowLook(bool on);
    void CancelTweens();

    eng::Button* button_ = nullptr;
    eng::ListenerId clickListener_ = 0;
};
