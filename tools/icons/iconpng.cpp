// Draws the game's emblem (an SVG picture of its own art) as square PNG icons for the desktop, through
// the same SVG loader the game draws its pictures with.
//   iconpng EMBLEM.svg OUT_FOLDER SIZE...   writes OUT_FOLDER/SIZExSIZE.png for each size
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writeIcon(const char* svg, const std::string& out, int size) {
    SDL_RWops* file = SDL_RWFromFile(svg, "rb");
    if (!file) {
        std::fprintf(stderr, "iconpng: cannot read %s: %s\n", svg, SDL_GetError());
        return false;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(file, size, size);
    SDL_RWclose(file);
    if (!icon) {
        std::fprintf(stderr, "iconpng: cannot draw %s: %s\n", svg, IMG_GetError());
        return false;
    }
    // The loader rounds the drawn size up, so a size that is no whole fraction of the picture's may
    // come out a pixel larger: the extra row and column are beyond the picture's edge, and cut off.
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved = false;
    if (square && icon->w >= size && icon->h >= size && icon->w <= size + 1 && icon->h <= size + 1) {
        SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_NONE);
        SDL_Rect area{0, 0, size, size};
        saved = SDL_BlitSurface(icon, &area, square, nullptr) == 0 && IMG_SavePNG(square, out.c_str()) == 0;
    }
    if (!saved) {
        std::fprintf(stderr, "iconpng: cannot write %s at %dx%d (drawn %dx%d): %s\n", out.c_str(), size, size,
                     icon->w, icon->h, SDL_GetError());
    }
    SDL_FreeSurface(square);
    SDL_FreeSurface(icon);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconpng EMBLEM.svg OUT_FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string out =
            std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (size <= 0 || !writeIcon(argv[1], out, size)) {
            return 1;
        }
    }
    return 0;
}
