// The music fader: cross-fades one audio source from the piece it plays to the next one (down to a
// threshold, switch, up to the next piece's volume), one step per frame.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace eng {
class AudioSource;
}

// Set-up: put it on the same node as the music's eng::AudioSource (add the source first; when there is
// none the fader adds one). The source should be routed to the mixer's "MusicVolume" parameter.
// Settings are plain fields: FadeSpeed (volume units per second of real time) and FadeOutThreshold (the
// volume at which the old piece is swapped for the new one); they apply from the next Fade.
// The fade runs on unscaled time, so a paused game (time scale 0) does not freeze the music.
class FadingAudioSource : public eng::Component {
public:
    enum class FadeState { None = 0, FadingOut = 1, FadingIn = 2 };

    // Settings.
    float FadeOutThreshold = 0.05f;
    float FadeSpeed = 0.05f;
    float startingVolume = 0.3f;  // the source's volume when the fader is created

    // State of the fade in progress.
    float FadeOutThresholdPrivate = 0.05f;
    float FadeSpeedPrivate = 0.05f;
    eng::AudioSource* audioSource = nullptr;
    FadeState fadeState = FadeState::None;
    std::string nextClip;
    bool nextClipLoop = false;
    float nextClipVolume = 0;

    // Cross-fades to `clip` (a path under assets, "sounds/music_menu.ogg") at `volume` (0..1) with the
    // fader's own speed and threshold. An empty clip, or the clip the source already holds, changes
    // nothing, except that a fade-out of that very clip (the player came back before the switch) turns
    // into a fade back in. When the source is not playing the new clip starts at once and fades in.
    void Fade(const std::string& clip, float volume, bool loop);
    // The same with an explicit speed and threshold for this one fade.
    void Fade(const std::string& clip, float volume, bool loop, float fadeSpeedP, float fadeOutThresholdP);
    // Starts the source and fades it in towards nextClipVolume; Stop() stops it and ends any fade.
    void Play();
    void Stop();

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void DoTheFade(const std::string& clip, float volume, bool loop);
    void FadeToNextClip();
    bool sourceEnabled() const;
};
