// The audio backend on SDL2_mixer: clips (WAV or OGG) decoded once and cached, one mixer channel per
// playing voice. A long looping clip (a piece of music) is read from its file as it plays, through the
// mixer's music stream, instead of being decoded whole: decoded, a minute of music takes 10 MB. When no audio
// device can be opened it stays silent but keeps answering like the silent backend, so the game runs the same
// without sound hardware.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // Looping clips at least this long (seconds) are streamed while the music stream is free.
    static constexpr double kStreamedLoopSeconds = 10;

    MixerAudioBackend();
    ~MixerAudioBackend() override;

    bool deviceOpen() const { return open_; }

    double clipLength(const std::string& clip) override;
    Voice play(const std::string& clip, bool loop, float gain) override;
    void stop(Voice voice) override;
    void setGain(Voice voice, float gain) override;
    bool isPlaying(Voice voice) const override;
    void update(double realTime) override;
    // Bytes of decoded sound held in the clip cache.
    size_t decodedBytes() const;

private:
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(Voice voice) const;
    double fileLength(const std::string& clip);  // cached, read from the file without decoding it
    // Plays the clip on the music stream looping; 0 when it cannot be opened there.
    Voice playStreamed(const std::string& clip, float gain);
    void stopStreamed();

    bool open_ = false;
    int frequency_ = 0, channelsOut_ = 0;
    unsigned short format_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be read
    std::vector<Voice> channelVoice_;                     // which voice each mixer channel plays
    std::unordered_map<std::string, double> lengths_;
    _Mix_Music* music_ = nullptr;  // the streamed clip, or none
    Voice musicVoice_ = 0;
    Voice next_ = 1;
    SilentAudioBackend fallback_;
};

}  // namespace eng
