// The sound switch: reads the stored setting, flips the channel through the music manager and animates
// the knob, the filler's colour and its fill.
#include "shell/VolumeSwitcher.h"

#include <exception>

#include "data/ORMLayer.h"
#include "platform/core/Log.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "shell/musicManager.h"

// Shows one sound channel's stored setting as a sliding, recolouring switch and flips that channel
// when tapped. Start wires the button and then reads the profile, which sets currentState through
// TurnOn or TurnOff. A tap goes through Toggle, which calls the music manager first and then
// changes the look. Both paths end in ShowLook, which replaces the running tweens with new ones
// towards the on or off look.
void VolumeSwitcher::start() {
    // A missing reference is only logged: ShowLook tests each one before use, so the parts that
    // are set still animate and the button still works.
    if (!fillerSprite || !toggleSprite || !toggleSpriteOnPos || !toggleSpriteOffPos) {
        eng::Log::error("VolumeSwitcher on \"", node().name(),
                        "\" needs fillerSprite, toggleSprite, toggleSpriteOnPos and toggleSpriteOffPos set");
    }
    button_ = node().getComponent<eng::Button>();
    if (button_) {
        // The type is read at each click rather than captured here, so changing it after start
        // redirects the next tap.
        clickListener_ = button_->onClick.add([this] {
            if (type == VolumeSwitcherTypes::MusicVolume) {
                ToggleMusicVolume();
            } else {
                ToggleSfxVolume();
            }
        });
    }
    LoadVolumeStatesFromDB();
}

void VolumeSwitcher::onDestroy() {
    if (button_ && clickListener_ && !button_->destroyed()) {
        button_->onClick.remove(clickListener_);
    }
}

void VolumeSwitcher::LoadVolumeStatesFromDB() {
    // On is the fallback for a closed database, a missing row and a failed read alike.
    bool on = true;
    if (ORMLayer::instance) {
        try {
            // Fresh: a switch used in an earlier scene left the cached profile with the old setting.
            if (std::optional<UserProfile> profile = ORMLayer::instance->GetProfile(true)) {
                on = type == VolumeSwitcherTypes::SFXVolume ? profile->sfxVolume : profile->musicVolume;
            }
        } catch (const std::exception& e) {
            eng::Log::error("VolumeSwitcher: the profile could not be read: ", e.what());
        }
    } else {
        eng::Log::warning("VolumeSwitcher: no game database is open; the switch shows on");
    }
    if (on) {
        TurnOn();
    } else {
        TurnOff();
    }
}

void VolumeSwitcher::ToggleMusicVolume() {
    Toggle(true);
}

void VolumeSwitcher::ToggleSfxVolume() {
    Toggle(false);
}

void VolumeSwitcher::Toggle(bool music) {
    musicManager& manager = musicManager::Get();
    // The direction comes from currentState, not from the manager's status. If the profile held
    // music off, start left Off here, so the first tap unmutes the music and shows on.
    if (currentState == OnOrOff::Off) {
        music ? manager.unmuteMusicVolume() : manager.unmuteSFXVolume();
        TurnOn();
    } else {
        music ? manager.muteMusicVolume() : manager.muteSFXVolume();
        TurnOff();
    }
}

void VolumeSwitcher::TurnOn() {
    currentState = OnOrOff::On;
    ShowLook(true);
}

void VolumeSwitcher::TurnOff() {
    currentState = OnOrOff::Off;
    ShowLook(false);
}

void VolumeSwitcher::CancelTweens() {
    for (eng::TweenId* id : {&moveTweenId, &fillTweenId, &colorToggleTweenId, &colorFillerTweenId}) {
        cancelTween(*id);
        *id = 0;
    }
}

void VolumeSwitcher::ShowLook(bool on) {
    // Old tweens must go first, or two of them would write the same colour, position or fill in
    // opposite directions after a quick second tap.
    CancelTweens();
    const eng::Color color = on ? onColor : offColor;
    if (toggleSprite) {
        eng::Sprite* knob = toggleSprite;
        colorToggleTweenId =
            tweenColor(knob->color, color, tweenDuration, [knob](eng::Color c) { knob->color = c; },
                       {.realTime = true, .target = &knob->node()});
        // Without the marker for this state the knob stays where it is and only changes colour.
        if (eng::Node* mark = on ? toggleSpriteOnPos : toggleSpriteOffPos) {
            moveTweenId = moveTo(knob->node(), mark->localPosition(), tweenDuration,
                                 {.ease = tweenEase, .realTime = true});
        }
    }
    if (fillerSprite) {
        eng::FillSprite* filler = fillerSprite;
        colorFillerTweenId =
            tweenColor(filler->color, color, tweenDuration, [filler](eng::Color c) { filler->color = c; },
                       {.realTime = true, .target = &filler->node()});
        // The tween starts from the fill as drawn now: a tap at 0.4 on the way up runs from 0.4
        // down to 0, without a jump to 1 first.
        fillTweenId = tweenFloat(filler->fillAmount, on ? 1.f : 0.f, tweenDuration,
                                 [filler](float v) { filler->fillAmount = v; },
                                 {.realTime = true, .target = &filler->node()});
    }
}
