// Audio sources on the engine's backend and mixer.
#include "platform/audio/AudioSource.h"

#include "platform/scene/Engine.h"

namespace eng {

// Turns the source's settings into backend voices and keeps their loudness current. Starting a
// clip sets its gain once; update() then sends it again each frame and forgets finished voices,
// and onDisable() stops the rest. A copy takes the settings but no voices, so it cannot stop
// sounds the original started.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      mixerParameter(other.mixerParameter),
      playOnStart(other.playOnStart) {}

// The three factors multiply: volume 0.5, scale 0.5 and a parameter at -20 dB (0.1) give 0.025.
float AudioSource::currentGain(float scale) const {
    return volume * scale * engine().mixer().gain(mixerParameter);
}

void AudioSource::play() {
    AudioBackend& audio = engine().audio();
    if (voice_) {
        audio.stop(voice_);
        voice_ = 0;
    }
    if (!clip.empty()) {
        voice_ = audio.play(clip, loop, currentGain(1));
    }
}

void AudioSource::stop() {
    if (voice_) {
        engine().audio().stop(voice_);
        voice_ = 0;
    }
}

bool AudioSource::isPlaying() const {
    return voice_ && engine().audio().isPlaying(voice_);
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) {
        return;
    }
    AudioBackend::Voice v = engine().audio().play(oneShotClip, false, currentGain(volumeScale));
    if (v) {
        oneShots_.emplace_back(v, volumeScale);
    }
}

void AudioSource::start() {
    if (playOnStart) {
        play();
    }
}

void AudioSource::update() {
    AudioBackend& audio = engine().audio();
    if (voice_) {
        if (audio.isPlaying(voice_)) {
            audio.setGain(voice_, currentGain(1));
        } else {
            voice_ = 0;
        }
    }
    // Finished shots go first, so the loop below sets gains only on voices still playing.
    std::erase_if(oneShots_, [&](const auto& shot) { return !audio.isPlaying(shot.first); });
    for (const auto& [v, scale] : oneShots_) {
        audio.setGain(v, currentGain(scale));
    }
}

void AudioSource::onDisable() {
    // Without an engine there is no backend to reach, so this must come before stop().
    if (!Engine::exists()) {
        return;
    }
    stop();
    for (const auto& shot : oneShots_) {
        engine().audio().stop(shot.first);
    }
    oneShots_.clear();
}

}  // namespace eng
