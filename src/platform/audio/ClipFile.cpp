// Finding and measuring sound clip files.
#include "platform/audio/ClipFile.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "platform/core/Files.h"
#include "platform/core/Paths.h"

namespace eng {
namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The Ogg reader reads through SDL's file access, as every asset is read (inside the package on
// Android). SEEK_SET, SEEK_CUR and SEEK_END have the values of RW_SEEK_SET, RW_SEEK_CUR, RW_SEEK_END.
std::size_t readRw(void* into, std::size_t size, std::size_t count, void* source) {
    return SDL_RWread(static_cast<SDL_RWops*>(source), into, size, count);
}

int seekRw(void* source, ogg_int64_t offset, int whence) {
    return SDL_RWseek(static_cast<SDL_RWops*>(source), offset, whence) < 0 ? -1 : 0;
}

int closeRw(void* source) {
    return SDL_RWclose(static_cast<SDL_RWops*>(source));
}

long tellRw(void* source) {
    return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(source)));
}

}  // namespace

std::string ClipFile::path(const std::string& clip) {
    const std::string asked = Paths::asset(clip);
    if (Files::exists(asked)) {
        return asked;
    }
    for (const auto& [from, to] : {std::pair{".wav", ".ogg"}, std::pair{".ogg", ".wav"}}) {
        if (endsWith(asked, from)) {
            const std::string other = asked.substr(0, asked.size() - 4) + to;
            if (Files::exists(other)) {
                return other;
            }
        }
    }
    return asked;
}

double ClipFile::length(const std::string& clip) {
    const std::string file = path(clip);
    if (endsWith(file, ".ogg")) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) {
            return 0;
        }
        OggVorbis_File ogg;
        // A failed open leaves the source to its caller; ov_clear closes it after a good one.
        if (ov_open_callbacks(rw, &ogg, nullptr, 0, ov_callbacks{readRw, seekRw, closeRw, tellRw}) != 0) {
            SDL_RWclose(rw);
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
