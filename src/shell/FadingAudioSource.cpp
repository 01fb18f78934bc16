// The music fader's per-frame volume steps and the switch from one piece to the next.
#include "shell/FadingAudioSource.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

// Drives one audio source through a small state machine: Fade stores the wanted clip and level,
// update lowers the volume to the threshold, FadeToNextClip swaps the clip, and update raises the
// volume again to nextClipVolume. Both Fade overloads set the private speed and threshold before
// they share DoTheFade. While the source is missing or inactive, update leaves the fade where it
// stands.
void FadingAudioSource::awake() {
    FadeOutThresholdPrivate = FadeOutThreshold;
    FadeSpeedPrivate = FadeSpeed;
    audioSource = node().getComponent<eng::AudioSource>();
    if (!audioSource) {
        audioSource = &node().addComponent<eng::AudioSource>();
        audioSource->mixerParameter = "MusicVolume";
    }
    audioSource->volume = startingVolume;
}

void FadingAudioSource::start() {
    // The scene sets its speed and threshold after the fader woke: take them before the first frame.
    if (fadeState == FadeState::None) {
        // A fade requested before start keeps the speed and threshold it was given.
        FadeOutThresholdPrivate = FadeOutThreshold;
        FadeSpeedPrivate = FadeSpeed;
    }
}

void FadingAudioSource::Fade(const std::string& clip, float volume, bool loop) {
    FadeSpeedPrivate = FadeSpeed;
    FadeOutThresholdPrivate = FadeOutThreshold;
    DoTheFade(clip, volume, loop);
}

void FadingAudioSource::Fade(const std::string& clip, float volume, bool loop, float fadeSpeedP,
                             float fadeOutThresholdP) {
    FadeSpeedPrivate = fadeSpeedP;
    FadeOutThresholdPrivate = fadeOutThresholdP;
    DoTheFade(clip, volume, loop);
}

void FadingAudioSource::DoTheFade(const std::string& clip, float volume, bool loop) {
    if (clip.empty() || !audioSource) {
        return;
    }
    // The source's clip changes only at the swap, so during a fade-out it still names the old
    // piece. In the other states a repeated request is dropped together with its volume and loop.
    if (clip == audioSource->clip) {
        // Back to the piece that is still fading out: keep it and bring it up again instead of
        // finishing the switch to a piece that is no longer wanted.
        if (fadeState == FadeState::FadingOut) {
            nextClip = clip;
            nextClipVolume = volume;
            nextClipLoop = loop;
            audioSource->loop = loop;
            fadeState = FadeState::FadingIn;
        }
        return;
    }
    // During a fade-out this only replaces the target: with A fading towards B, a request for C
    // leads from A straight to C.
    nextClip = clip;
    nextClipVolume = volume;
    nextClipLoop = loop;
    if (sourceEnabled() && audioSource->isPlaying()) {
        fadeState = FadeState::FadingOut;
    } else {
        FadeToNextClip();
    }
}

void FadingAudioSource::FadeToNextClip() {
    // The volume is not reset here, so the fade-in starts from the level the source has: about the
    // threshold after a fade-out, or its current volume when nothing was playing.
    audioSource->clip = nextClip;
    audioSource->loop = nextClipLoop;
    fadeState = FadeState::FadingIn;
    // A disabled source only takes the clip; onEnable starts it later through Play().
    if (sourceEnabled()) {
        audioSource->play();
    }
}

void FadingAudioSource::update() {
    if (!sourceEnabled()) {
        return;
    }
    const float step = FadeSpeedPrivate * static_cast<float>(engine().clock().unscaledDeltaTime());
    switch (fadeState) {
        case FadeState::FadingOut:
            // The test comes before the step, so the volume can end up to one step below the
            // threshold. With the defaults, going from 0.3 to 0.05 at 0.05 per second takes about
            // five seconds.
            if (audioSource->volume > FadeOutThresholdPrivate) {
                audioSource->volume -= step;
            } else {
                FadeToNextClip();
            }
            break;
        case FadeState::FadingIn:
            if (audioSource->volume < nextClipVolume) {
                audioSource->volume += step;
            } else {
                fadeState = FadeState::None;
            }
            break;
        case FadeState::None:
            break;
    }
}

void FadingAudioSource::Play() {
    // Before the first Fade nextClipVolume is 0, so update ends this fade-in at once and the
    // source stays at its starting volume.
    fadeState = FadeState::FadingIn;
    if (audioSource) {
        audioSource->play();
    }
}

void FadingAudioSource::Stop() {
    if (audioSource) {
        audioSource->stop();
    }
    fadeState = FadeState::None;
}

void FadingAudioSource::onEnable() {
    if (!audioSource) {
        return;
    }
    audioSource->setEnabled(true);
    Play();
}

void FadingAudioSource::onDisable() {
    // Once the engine is gone, as during its teardown, the source is left alone.
    if (!audioSource || !eng::Engine::exists()) {
        return;
    }
    audioSource->setEnabled(false);
    Stop();
}

bool FadingAudioSource::sourceEnabled() const {
    return audioSource && audioSource->isActiveAndEnabled();
}
