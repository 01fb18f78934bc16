// The headless audio backend: nothing is heard, but voices start, run for their clip's length on the
// engine's clock and stop, so a test can ask whether a clip is still playing.
#pragma once

#include <map>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
public:
    double clipLength(const std::string& clip) override;
    Voice play(const std::string& clip, bool loop, float gain) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;
    bool isPlaying(Voice voice) const override;
    void update(double realTime) override;

    // For tests: how often each clip was started.
    int timesPlayed(const std::string& clip) const;
    float gainOf(Voice voice) const;

private:
    struct Playing {
        std::string clip;
        double start;
        double length;
        bool loop;
        float gain;
    };
    std::unordered_map<std::string, double> lengths_;
    std::map<Voice, Playing> voices_;
    std::unordered_map<std::string, int> played_;
    double now_ = 0;
    Voice next_ = 1;
};

}  // namespace eng
