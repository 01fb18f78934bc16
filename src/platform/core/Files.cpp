// Files through SDL for reading; the data folder's renames and removals through the C++ library.
#include "platform/core/Files.h"

#include <SDL.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace eng {

std::optional<std::string> Files::read(const std::string& path, bool logMissing) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        if (logMissing) {
            Log::warning("cannot open ", path, ": ", SDL_GetError());
        }
        return std::nullopt;
    }
    std::string bytes;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) {
            Log::warning("cannot read ", path, ": ", SDL_GetError());
            SDL_RWclose(rw);
            return std::nullopt;
        }
    } else {
        // A size SDL cannot tell (a pipe, some packages): read to the end.
        char chunk[4096];
        std::size_t got = 0;
        while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) {
            bytes.append(chunk, got);
        }
    }
    SDL_RWclose(rw);
    return bytes;
}

bool Files::exists(const std::string& path) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        SDL_RWclose(rw);
        return true;
    }
    // A file that is there but may not be read still exists: it must not be taken for a missing one
    // and replaced.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool Files::isFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        return false;
    }
    SDL_RWclose(rw);
    // The C library opens a folder for reading too; a package's asset is never one.
    std::error_code error;
    return !std::filesystem::is_directory(path, error);
}

bool Files::write(const std::string& path, std::string_view bytes) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
    if (!rw) {
        Log::warning("cannot write ", path, ": ", SDL_GetError());
        return false;
    }
    const bool written = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    const bool closed = SDL_RWclose(rw) == 0;
    if (!written || !closed) {
        Log::warning("cannot write ", path, ": ", SDL_GetError());
    }
    return written && closed;
}

bool Files::remove(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return !error;
}

std::error_code Files::rename(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
}

bool Files::makeFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace eng
