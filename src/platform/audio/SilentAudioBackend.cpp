// Clip lengths come from the WAV headers through SDL, which needs no audio device.
#include "platform/audio/SilentAudioBackend.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {

double SilentAudioBackend::clipLength(const std::string& clip) {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) {
        return it->second;
    }
    double length = 0;
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(Paths::asset(clip).c_str(), &wav, &buffer, &bytes)) {
        int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
        if (frameBytes > 0 && wav.freq > 0) {
            length = static_cast<double>(bytes) / frameBytes / wav.freq;
        }
        SDL_FreeWAV(buffer);
    } else {
        Log::warning("sound \"", clip, "\" cannot be read (", SDL_GetError(), "); it stays silent");
    }
    lengths_[clip] = length;
    return length;
}

AudioBackend::Voice SilentAudioBackend::play(const std::string& clip, bool loop, float gain) {
    double length = clipLength(clip);
    ++played_[clip];
    Voice v = next_++;
    voices_[v] = {clip, now_, length, loop, gain};
    return v;
}

void SilentAudioBackend::stop(Voice voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::setGain(Voice voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.gain = gain;
    }
}

bool SilentAudioBackend::isPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    const Playing& p = it->second;
    return (p.loop && p.length > 0) || now_ - p.start < p.length;
}

void SilentAudioBackend::update(double realTime) {
    now_ = realTime;
    std::erase_if(voices_, [this](const auto& kv) {
        const Playing& p = kv.second;
        return !(p.loop && p.length > 0) && now_ - p.start >= p.length;
    });
}

int SilentAudioBackend::timesPlayed(const std::string& clip) const {
    auto it = played_.find(clip);
    return it == played_.end() ? 0 : it->second;
}

float SilentAudioBackend::gainOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : it->second.gain;
}

}  // namespace eng
