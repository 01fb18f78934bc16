// Finding and measuring sound clip files.
#include "platform/audio/ClipFile.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>

#include "platform/core/Paths.h"

namespace eng {
namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string ClipFile::path(const std::string& clip) {
    const std::string asked = Paths::asset(clip);
    std::error_code error;
    if (std::filesystem::exists(asked, error)) {
        return asked;
    }
    for (const auto& [from, to] : {std::pair{".wav", ".ogg"}, std::pair{".ogg", ".wav"}}) {
        if (endsWith(asked, from)) {
            const std::string other = asked.substr(0, asked.size() - 4) + to;
            if (std::filesystem::exists(other, error)) {
                return other;
            }
        }
    }
    return asked;
}

double ClipFile::length(const std::string& clip) {
    const std::string file = path(clip);
    if (endsWith(file, ".ogg")) {
        OggVorbis_File ogg;
        if (ov_fopen(file.c_str(), &ogg) != 0) {
            SDL_SetError("not an Ogg Vorbis file");
            return 0;
        }
        const double seconds = ov_time_total(&ogg, -1);
        ov_clear(&ogg);
        return seconds > 0 ? seconds : 0;
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    double seconds = 0;
    if (SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) {
        const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
        if (frameBytes > 0 && wav.freq > 0) {
            seconds = static_cast<double>(bytes) / frameBytes / wav.freq;
        }
        SDL_FreeWAV(buffer);
    }
    return seconds;
}

}  // namespace eng
