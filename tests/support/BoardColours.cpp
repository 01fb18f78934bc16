// The board's drawn colours for the colour-vision checks.
#include "support/BoardColours.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <stdexcept>

#include "board/BoardView.h"
#include "platform/core/Paths.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

namespace dc::test {

// Gathers the match scene's themes with the colour their floor tiles show, by rasterising pictures
// through SDL_image and reading one pixel of each. BoardThemes first collects names and picture
// names with an empty colour, adds the plain board last, then fills in the colours through
// PictureColourAt, so one picture that fails to load throws out of the whole call. BlendedOver
// stands apart and only does arithmetic on two colours.
std::vector<BoardTheme> BoardThemes() {
    std::vector<BoardTheme> themes;
    const ThemeManager manager;
    for (const Arena_Theme& theme : manager.arena_Themes) {
        const std::string& name = theme.arenaForTheme.arenaName;
        themes.push_back({name, ThemeSetter::ArenaPicture(name, "boardTile"), {}});
    }
    themes.push_back({"no arena", BoardView().tilePicture, {}});
    for (BoardTheme& theme : themes) {
        theme.tile = PictureColourAt(theme.tilePicture, kPlainFloorX, kPlainFloorY);
    }
    return themes;
}

eng::Color PictureColourAt(const std::string& picture, int x, int y) {
    const std::string path = eng::Paths::asset("art/" + picture + ".svg");
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("picture '" + picture + "' does not load: " + IMG_GetError());
    }
    // RGBA32 means the bytes lie as R, G, B, A in memory on either byte order, which the reads
    // through p depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The null test must come first, as the others read the surface; SDL_FreeSurface accepts null,
    // so one branch serves both failures.
    if (rgba == nullptr || x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) {
        SDL_FreeSurface(rgba);
        throw std::runtime_error("picture '" + picture + "' has no pixel there");
    }
    // Rows are pitch bytes apart, which may be more than four times the width.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const eng::Color colour = eng::Color::fromBytes(p[0], p[1], p[2], p[3]);
    SDL_FreeSurface(rgba);
    return colour;
}

eng::Color BlendedOver(const eng::Color& under, const eng::Color& over, float alpha) {
    auto channel = [alpha](float u, float o) {
        // White (1) under black (0) at alpha 0.25 gives 0.75 * 255 = 191.25, so 191.
        return static_cast<int>(std::lround((u * (1 - alpha) + o * alpha) * 255));
    };
    return eng::Color::fromBytes(channel(under.r, over.r), channel(under.g, over.g),
                                 channel(under.b, over.b));
}

}  // namespace dc::test
