// What audio sources play through: the SDL2_mixer backend, or the silent backend for headless runs.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class AudioBackend {
public:
    using Voice = uint64_t;  // 0 is never a playing voice

    virtual ~AudioBackend() = default;
    // Clips are named by their path under the assets folder ("sounds/line.ogg"). A missing or damaged
    // file is a warning in the log and plays as silence of length 0.
    virtual double clipLength(const std::string& clip) = 0;
    virtual Voice play(const std::string& clip, bool loop, float gain) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void setGain(Voice voice, float gain) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    // Called once per frame with the engine's real time in seconds.
    virtual void update(double realTime) = 0;
};

}  // namespace eng
