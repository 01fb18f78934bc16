// A sound player on a node: one main clip (play, stop, loop) and overlapping one-shots, routed to one of
// the mixer's parameters. Its volume is applied every frame, so fades by tween just work.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace eng {

class AudioSource : public Cloneable<AudioSource> {
public:
    std::string clip;  // path under assets, e.g. "sounds/line.ogg"
    bool loop = false;
    float volume = 1;                          // 0..1, before the mixer parameter
    std::string mixerParameter = "SFXVolume";  // or "MusicVolume"
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void play();
    void stop();
    bool isPlaying() const;
    // Plays a clip over whatever is playing; several may overlap.
    void playOneShot(const std::string& oneShotClip, float volumeScale = 1);

    void start() override;
    void update() override;
    void onDisable() override;

private:
    float currentGain(float scale) const;

    AudioBackend::Voice voice_ = 0;
    std::vector<std::pair<AudioBackend::Voice, float>> oneShots_;
};

}  // namespace eng
