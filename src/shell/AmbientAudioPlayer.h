// The match scene's ambience: a background loop and single sounds at random intervals for as long as
// the scene lives.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "shell/AmbientSoundClips.h"

namespace eng {
class AudioSource;
}

// Set-up (SoundSetup::createAmbience in src/scenes builds it): a node in the match scene with two
// eng::AudioSource children routed to "SFXVolume" (so the sound switch silences the ambience too), the
// loop source with loop = true, and this component pointing at both. ambientSoundClips holds one set per
// arena; the scene's start plays set playerArena (0). The single sounds are scheduled calls of this
// component, so they end with the scene.
class AmbientAudioPlayer : public eng::Component {
public:
    // Settings.
    eng::AudioSource* backgroundLoopAmbientAudioSource = nullptr;
    eng::AudioSource* randomBasedAmbientAudioSource = nullptr;
    float minimumDelayForRandomBasedClips = 4;  // seconds of game time between single sounds (at least 0.05)
    float maximumDelayForRandomBasedClips = 12;
    std::vector<AmbientSoundClips> ambientSoundClips;

    int playerArena = 0;  // index into ambientSoundClips

    // Starts the loop of the set at playerArena and the chain of single sounds (a second call restarts
    // both rather than adding a second chain). A missing set or empty list is logged and left silent.
    void PlayAmbientAudio();

    void start() override;

private:
    void ScheduleNextRandomBasedClip();
    void PlayRandomBasedClip();
    const AmbientSoundClips* currentSet() const;
};
