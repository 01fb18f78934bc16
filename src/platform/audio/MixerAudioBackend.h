// The audio backend on SDL2_mixer: clips (WAV or OGG) decoded once and cached, one mixer channel per
// playing voice. When no audio device can be opened it stays silent but keeps answering like the
// silent backend, so the game runs the same without sound hardware.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    MixerAudioBackend();
    ~MixerAudioBackend() override;

    bool deviceOpen() const { return open_; }

    double clipLength(const std::string& clip) override;
    Voice play(const std::string& clip, bool loop, float gain) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;
    bool isPlaying(Voice voice) const override;
    void update(double realTime) override;

private:
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(Voice voice) const;

    bool open_ = false;
    int frequency_ = 0, channelsOut_ = 0;
    unsigned short format_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be read
    std::vector<Voice> channelVoice_;                     // which voice each mixer channel plays
    Voice next_ = 1;
    SilentAudioBackend fallback_;
};

}  // namespace eng
