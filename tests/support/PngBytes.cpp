// Encoding a plain picture through a temporary file, since SDL2_image writes PNG only to files.
#include "support/PngBytes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace dc::test {

// Fills a surface with one colour, saves it to a temporary file, reads that back as a string and
// deletes it; the process id and a counter keep the file names of parallel runs and repeated calls
// apart.
std::string PngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    static int made = 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    const std::string path = std::filesystem::temp_directory_path() /
                             ("dc-png-" + std::to_string(getpid()) + "-" + std::to_string(made++) + ".png");
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    // Binary mode and the raw buffer iterators keep each byte, including those that look like
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace dc::test
