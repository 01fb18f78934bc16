// The picture cache: SDL2_image decodes, SDL textures hold the results.
#include "platform/device/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {
namespace {

// Through SDL rather than the file system, so that on Android it also finds files inside the package.
bool isFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    SDL_RWclose(rw);
    return size >= 0;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Resource paths are relative and stay inside the art folder.
bool isSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

ResourceStore::ResourceStore(SDL_Renderer* renderer) : renderer_(renderer) {}

ResourceStore::~ResourceStore() {
    clear();
}

void ResourceStore::setArtFolder(const std::string& folder) {
    artFolder_ = folder;
    if (!artFolder_.empty() && artFolder_.back() != '/') {
        artFolder_ += '/';
    }
    clear();
}

void ResourceStore::registerSprite(const std::string& spriteName, const std::string& resourcePath) {
    atlas_[spriteName] = resourcePath;
    files_.clear();
}

bool ResourceStore::loadAtlasTable(const std::string& jsonFile) {
    std::ifstream in(jsonFile);
    if (!in) {
        Log::warning("atlas table ", jsonFile, " is missing");
        return false;
    }
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) {
        Log::warning("atlas table ", jsonFile, " is not a JSON object of sprite names");
        return false;
    }
    for (const auto& [name, path] : table.items()) {
        if (path.is_string()) {
            atlas_[name] = path.get<std::string>();
        }
    }
    files_.clear();
    return true;
}

std::string ResourceStore::resolve(const std::string& nameOrPath) const {
    auto it = atlas_.find(nameOrPath);
    return it == atlas_.end() ? nameOrPath : it->second;
}

std::string ResourceStore::findFile(const std::string& nameOrPath) const {
    if (auto it = files_.find(nameOrPath); it != files_.end()) {
        return it->second;
    }
    std::string file = lookupFile(resolve(nameOrPath));
    if (file.empty() && !atlasFolder_.empty() && nameOrPath.find('/') == std::string::npos &&
        !atlas_.count(nameOrPath)) {
        file = lookupFile(atlasFolder_ + "/" + nameOrPath);
    }
    return files_[nameOrPath] = file;
}

void ResourceStore::setAtlasFolder(const std::string& folder) {
    atlasFolder_ = folder;
    files_.clear();
}

std::string ResourceStore::lookupFile(const std::string& path) const {
    if (!isSafeRelative(path)) {
        return {};
    }
    const std::string& base = artFolder_.empty() ? Paths::asset("art/") : artFolder_;
    if (endsWith(path, ".svg") || endsWith(path, ".png")) {
        return isFile(base + path) ? base + path : std::string();
    }
    for (const char* ext : {".svg", ".png"}) {
        if (isFile(base + path + ext)) {
            return base + path + ext;
        }
    }
    return {};
}

int ResourceStore::sizeStep(int pixels) {
    pixels = std::clamp(pixels, 1, 4096);
    int step = 8;
    while (step < pixels) {
        int half = step + step / 2;
        if (half >= pixels) {
            return half;
        }
        step *= 2;
    }
    return step;
}

void ResourceStore::warnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) {
        Log::warning(message);
    }
}

SDL_Surface* ResourceStore::loadSurface(const std::string& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (endsWith(file, ".svg")) {
        // IMG_isSVG checks the header, so a corrupt file fails here instead of inside the rasteriser.
        if (IMG_isSVG(rw)) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
        }
    } else if (IMG_isPNG(rw)) {
        surface = IMG_LoadPNG_RW(rw);
    }
    SDL_RWclose(rw);
    // The SVG rasteriser turns unparsable content into an empty 0 x 0 or blank surface.
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

bool ResourceStore::allOpaque(SDL_Surface* surface) {
    // Checked once per rasterised size on a plain ARGB copy, so palettes and colour keys count too.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        return false;
    }
    bool opaque = SDL_LockSurface(argb) == 0;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

const Picture& ResourceStore::picture(const std::string& nameOrPath, int pixelWidth, int pixelHeight) {
    if (nameOrPath.empty()) {
        return empty_;
    }
    const std::string file = findFile(nameOrPath);
    if (file.empty()) {
        warnOnce("missing:" + nameOrPath, "picture '" + nameOrPath + "' not found under the art folder");
        return empty_;
    }
    const bool svg = endsWith(file, ".svg");
    int w = 0, h = 0;
    if (svg) {
        // Exact sizes draw without scaling (much faster in software); a picture asked for at many
        // sizes (a scale tween) moves to size steps so that it is not rasterised on every frame.
        std::vector<std::pair<int, int>>& sizes = sizesAsked_[file];
        const std::pair<int, int> exact{std::clamp(pixelWidth, 1, 4096), std::clamp(pixelHeight, 1, 4096)};
        const bool known = std::find(sizes.begin(), sizes.end(), exact) != sizes.end();
        if (known || sizes.size() < kExactSizesPerPicture) {
            if (!known) {
                sizes.push_back(exact);
            }
            w = exact.first;
            h = exact.second;
        } else {
            w = sizeStep(pixelWidth);
            h = sizeStep(pixelHeight);
        }
    }
    const std::string key = file + '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        return it->second;
    }
    Picture& slot = pictures_[key];
    if (!renderer_) {
        return slot;  // headless: nothing to upload to
    }
    SDL_Surface* surface = loadSurface(file, w, h);
    if (!surface) {
        warnOnce("corrupt:" + file, "picture " + file + " cannot be read: " + IMG_GetError());
        return slot;
    }
    slot.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (slot.texture) {
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        slot.width = surface->w;
        slot.height = surface->h;
        slot.opaque = allOpaque(surface);
    } else {
        warnOnce("texture:" + file, "picture " + file + " cannot become a texture: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return slot;
}

bool ResourceStore::naturalSize(const std::string& nameOrPath, int& width, int& height) {
    width = height = 0;
    const std::string file = findFile(nameOrPath);
    if (file.empty()) {
        return false;
    }
    if (auto it = naturalSizes_.find(file); it != naturalSizes_.end()) {
        width = it->second.first;
        height = it->second.second;
        return width > 0;
    }
    SDL_Surface* surface = loadSurface(file, 0, 0);
    if (surface) {
        width = surface->w;
        height = surface->h;
        SDL_FreeSurface(surface);
    }
    naturalSizes_[file] = {width, height};
    return width > 0;
}

void ResourceStore::clear() {
    for (auto& [key, picture] : pictures_) {
        if (picture.texture) {
            SDL_DestroyTexture(picture.texture);
        }
    }
    pictures_.clear();
    files_.clear();
    sizesAsked_.clear();
}

}  // namespace eng
