// Clip lengths come from the files (WAV or Ogg Vorbis headers), which needs no audio device.
#include "platform/audio/SilentAudioBackend.h"

#include <SDL.h>

#include "platform/audio/ClipFile.h"
#include "platform/core/Log.h"

namespace eng {

// Keeps a table of voices with their start time and length, and judges from now_ whether each is
// still running. now_ moves only in update(), so a voice started between two updates counts from
// the earlier one; update() also drops the voices that have ended. Lengths are read once per clip
// and kept, even a 0 for an unreadable file, so its warning comes once.
double SilentAudioBackend::clipLength(const std::string& clip) {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) {
        return it->second;
    }
    const double length = ClipFile::length(clip);
    if (length <= 0) {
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
    // A loop runs until stopped, but only with a known length; a clip of length 0 is over at once,
    // looped or not. A one-shot of 1.5 seconds started at 2.0 plays until now_ reaches 3.5.
    return (p.loop && p.length > 0) || now_ - p.start < p.length;
}

void SilentAudioBackend::update(double realTime) {
    now_ = realTime;
    std::erase_if(voices_, [this](const auto& kv) {
        const Playing& p = kv.second;
        // The exact opposite of the test in isPlaying(); the two must change together.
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
