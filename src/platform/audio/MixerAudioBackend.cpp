// SDL2_mixer playback.
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipFile.h"
#include "platform/core/Log.h"

namespace eng {

// Plays each voice either on a mixer channel, from a decoded chunk kept in chunks_, or on the one
// music stream, and passes the playback calls to the silent fallback while open_ is false. play()
// chooses the route and hands out a number from next_; stop(), setGain() and isPlaying() find the
// voice again by that number, first against musicVoice_ and then in channelVoice_. update() clears
// the numbers of channels that have finished.
MixerAudioBackend::MixerAudioBackend() : channelVoice_(kChannels, 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("no audio: ", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning("no audio device: ", Mix_GetError(), "; the game stays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // Reads back the format the mixer runs at, which clipLength() needs to turn decoded bytes into
    // seconds.
    Mix_QuerySpec(&frequency_, &format_, &channelsOut_);
    open_ = true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) {
        return;
    }
    // Nothing may still be playing when the chunks are freed, and chunks and music must be freed
    // while the mixer is open, so the order is halt, free, close.
    Mix_HaltChannel(-1);
    stopStreamed();
    for (auto& [name, c] : chunks_) {
        if (c) {
            Mix_FreeChunk(c);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* c = Mix_LoadWAV(ClipFile::path(clip).c_str());
    if (!c) {
        Log::warning("sound \"", clip, "\" cannot be played (", Mix_GetError(), "); it stays silent");
    }
    // A failed load is cached too, as nullptr, so a bad file is tried and logged once and later
    // calls get the nullptr straight away.
    chunks_[clip] = c;
    return c;
}

size_t MixerAudioBackend::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, c] : chunks_) {
        bytes += c ? c->alen : 0;
    }
    return bytes;
}

double MixerAudioBackend::fileLength(const std::string& clip) {
    auto it = lengths_.find(clip);
    if (it == lengths_.end()) {
        it = lengths_.emplace(clip, ClipFile::length(clip)).first;
    }
    return it->second;
}

double MixerAudioBackend::clipLength(const std::string& clip) {
    if (!open_) {
        return fallback_.clipLength(clip);
    }
    // A clip already decoded skips this branch, because its chunk gives the length at no further
    // cost.
    if (!chunks_.count(clip) && fileLength(clip) >= kStreamedLoopSeconds) {
        return fileLength(clip);  // a piece of music: measured without decoding it
    }
    Mix_Chunk* c = chunk(clip);
    // A frame is one sample for each output channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes.
    int frameBytes = (SDL_AUDIO_BITSIZE(format_) / 8) * channelsOut_;
    if (!c || frameBytes == 0 || frequency_ == 0) {
        return 0;
    }
    // At 44100 frames a second and 4 bytes a frame, 1,764,000 decoded bytes give 10 seconds.
    return static_cast<double>(c->alen) / frameBytes / frequency_;
}

AudioBackend::Voice MixerAudioBackend::play(const std::string& clip, bool loop, float gain) {
    if (!open_) {
        return fallback_.play(clip, loop, gain);
    }
    // There is one music stream, so a second long loop started while music_ is set is decoded
    // whole and takes a channel. The same happens when playStreamed() returns 0.
    if (loop && !music_ && !chunks_.count(clip) && fileLength(clip) >= kStreamedLoopSeconds) {
        if (Voice v = playStreamed(clip, gain)) {
            return v;
        }
    }
    Mix_Chunk* c = chunk(clip);
    if (!c) {
        return 0;
    }
    // The first -1 asks for any free channel; the last argument counts repeats, so -1 loops
    // without end and 0 plays once.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return 0;  // every channel busy: this one-shot is dropped
    }
    // A channel keeps the volume of its previous voice, so it is set on every start. A gain of 0.5
    // becomes 0.5 * 128 = 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    Voice v = next_++;
    // Overwriting the entry also retires the channel's former voice: its number no longer matches
    // anything in channelOf().
    channelVoice_[channel] = v;
    return v;
}

// Expects music_ to be null, as play() checks, since the pointer is overwritten without freeing
// what it held.
AudioBackend::Voice MixerAudioBackend::playStreamed(const std::string& clip, float gain) {
    music_ = Mix_LoadMUS(ClipFile::path(clip).c_str());
    if (!music_) {
        return 0;  // decoded whole instead, which logs what is wrong with the file
    }
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(music_, -1) != 0) {
        // Frees the stream again, so that music_ is null and play() can go on to the decoded
        // route.
        stopStreamed();
        return 0;
    }
    musicVoice_ = next_++;
    return musicVoice_;
}

void MixerAudioBackend::stopStreamed() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicVoice_ = 0;
}

int MixerAudioBackend::channelOf(Voice voice) const {
    // 0 marks an idle channel in channelVoice_, so searching for it would find a channel that
    // plays nothing.
    if (voice == 0) {
        return -1;
    }
    for (int i = 0; i < kChannels; ++i) {
        if (channelVoice_[i] == voice) {
            return i;
        }
    }
    return -1;
}

void MixerAudioBackend::stop(Voice voice) {
    if (!open_) {
        fallback_.stop(voice);
        return;
    }
    if (voice != 0 && voice == musicVoice_) {
        stopStreamed();
        return;
    }
    int channel = channelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[channel] = 0;
    }
}

void MixerAudioBackend::setGain(Voice voice, float gain) {
    if (!open_) {
        fallback_.setGain(voice, gain);
        return;
    }
    const int volume = static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (voice != 0 && voice == musicVoice_) {
        Mix_VolumeMusic(volume);
        return;
    }
    int channel = channelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, volume);
    }
}

bool MixerAudioBackend::isPlaying(Voice voice) const {
    if (!open_) {
        return fallback_.isPlaying(voice);
    }
    // musicVoice_ is 0 while nothing is streamed, so without the first test voice 0 would pass for
    // the music.
    if (voice != 0 && voice == musicVoice_) {
        return Mix_PlayingMusic() != 0;
    }
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioBackend::update(double realTime) {
    if (!open_) {
        fallback_.update(realTime);
        return;
    }
    // Channels that finished are free for new voices; forget which voice they had.
    for (int i = 0; i < kChannels; ++i) {
        if (channelVoice_[i] && !Mix_Playing(i)) {
            channelVoice_[i] = 0;
        }
    }
}

}  // namespace eng
