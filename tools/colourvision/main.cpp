// colourvision PICTURE.png PREFIX: writes PREFIX-protanopia.png, PREFIX-deuteranopia.png and
// PREFIX-tritanopia.png, the picture as a person with that kind of colour vision sees it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "platform/core/ColorVision.h"

namespace {

// Every pixel through the simulation; alpha is kept.
void Simulate(SDL_Surface& picture, eng::Vision vision) {
    for (int y = 0; y < picture.h; ++y) {
        // Rows are stepped by the pitch in bytes, which may be more than four times the width.
        auto* row = static_cast<Uint8*>(picture.pixels) + y * picture.pitch;
        for (int x = 0; x < picture.w; ++x) {
            // The surface must hold four bytes per pixel in the order red, green, blue, alpha;
            // main converts to that format first.
            Uint8* p = row + x * 4;
            const eng::Color seen =
                eng::ColorVision::simulate(eng::Color::fromBytes(p[0], p[1], p[2]), vision);
            // Adding a half rounds to the nearest byte, as the cast alone cuts off: 0.5 gives 128
            // instead of 127.
            p[0] = static_cast<Uint8>(seen.r * 255 + 0.5f);
            p[1] = static_cast<Uint8>(seen.g * 255 + 0.5f);
            p[2] = static_cast<Uint8>(seen.b * 255 + 0.5f);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: colourvision PICTURE.png PREFIX\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // RGBA32 names the byte order in memory on any machine, which is what Simulate's indexing
    // relies on.
    SDL_Surface* original = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int failures = 0;
    for (eng::Vision vision : {eng::Vision::Protanopia, eng::Vision::Deuteranopia, eng::Vision::Tritanopia}) {
        // Each kind of vision starts from a fresh copy, since Simulate overwrites the pixels and
        // the effects would otherwise add up.
        SDL_Surface* copy = SDL_DuplicateSurface(original);
        Simulate(*copy, vision);
        const std::string out = std::string(argv[2]) + "-" + eng::ColorVision::name(vision) + ".png";
        if (IMG_SavePNG(copy, out.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
            // A failed write does not stop the remaining pictures, but it makes the exit code 1.
            ++failures;
        }
        SDL_FreeSurface(copy);
    }
    SDL_FreeSurface(original);
    return failures == 0 ? 0 : 1;
}
