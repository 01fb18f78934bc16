// The picture cache: SDL2_image decodes, SDL textures hold the results.
#include "platform/device/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/core/Files.h"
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

// The value of attribute `name` inside the tag text, or "" (quotes of either kind).
std::string attribute(const std::string& tag, const std::string& name) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) {
            ++eq;
        }
        if (!wordStart || eq >= tag.size() || tag[eq] != '=') {
            continue;
        }
        const size_t open = tag.find_first_of("'\"", eq);
        const size_t close = open == std::string::npos ? open : tag.find(tag[open], open + 1);
        if (close != std::string::npos) {
            return tag.substr(open + 1, close - open - 1);
        }
    }
    return "";
}

// The SVG text with its root element stretched to exactly width x height: the rasteriser keeps the
// picture's aspect ratio, so a square ground asked for at 2:1 would come out square and be scaled on
// every frame. "" when the root cannot be read (then the picture is rasterised as it stands).
std::string stretchedSvg(const std::string& text, int width, int height) {
    const size_t open = text.find("<svg");
    const size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) {
        return "";
    }
    const std::string tag = text.substr(open, close - open);
    std::string viewBox = attribute(tag, "viewBox");
    if (viewBox.empty()) {
        const float w = std::strtof(attribute(tag, "width").c_str(), nullptr);
        const float h = std::strtof(attribute(tag, "height").c_str(), nullptr);
        if (w <= 0 || h <= 0) {
            return "";
        }
        viewBox = "0 0 " + std::to_string(w) + ' ' + std::to_string(h);
    }
    std::string xmlns = attribute(tag, "xmlns");
    const std::string root = "<svg xmlns=\"" + (xmlns.empty() ? "http://www.w3.org/2000/svg" : xmlns) +
                             "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                             "\" viewBox=\"" + viewBox + "\" preserveAspectRatio=\"none\"";
    const bool selfClosing = close > 0 && text[close - 1] == '/';
    return text.substr(0, open) + root + (selfClosing ? "/" : "") + text.substr(close);
}

// Whether the rasteriser, keeping the picture's declared aspect ratio, would miss width x height by more
// than a pixel: such a picture is rasterised stretched straight away rather than once in vain first.
bool needsStretching(const std::string& text, int width, int height) {
    const size_t open = text.find("<svg");
    const size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) {
        return false;
    }
    const std::string tag = text.substr(open, close - open);
    float w = std::strtof(attribute(tag, "width").c_str(), nullptr);
    float h = std::strtof(attribute(tag, "height").c_str(), nullptr);
    if (w <= 0 || h <= 0) {
        float x = 0, y = 0;
        if (std::sscanf(attribute(tag, "viewBox").c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4) {
            return false;
        }
    }
    if (w <= 0 || h <= 0) {
        return false;
    }
    const float scale = std::min(width / w, height / h);
    return std::abs(std::ceil(w * scale) - width) > 1 || std::abs(std::ceil(h * scale) - height) > 1;
}

// Rasterises SVG text in memory at width x height; nullptr when it does not draw.
SDL_Surface* rasteriseText(const std::string& text, int width, int height) {
    SDL_RWops* mem = text.empty() ? nullptr : SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (mem == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(mem, width, height);
    SDL_RWclose(mem);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

// The surface scaled down to fit width x height with its shape kept (freed and replaced; returned as is
// when it fits). Halved step by step, each step averaging its pixels, so that a large picture made
// small keeps its detail instead of the few pixels a single step would sample. nullptr when SDL fails.
SDL_Surface* scaledToFit(SDL_Surface* surface, int width, int height) {
    if (surface->w <= width && surface->h <= height) {
        return surface;
    }
    const double scale =
        std::min(static_cast<double>(width) / surface->w, static_cast<double>(height) / surface->h);
    const int goalW = std::max(1, static_cast<int>(std::lround(surface->w * scale)));
    const int goalH = std::max(1, static_cast<int>(std::lround(surface->h * scale)));
    SDL_Surface* current = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    while (current != nullptr && (current->w != goalW || current->h != goalH)) {
        const int w = current->w / 2 >= goalW ? current->w / 2 : goalW;
        const int h = current->h / 2 >= goalH ? current->h / 2 : goalH;
        SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (next != nullptr && SDL_SoftStretchLinear(current, nullptr, next, nullptr) != 0) {
            SDL_FreeSurface(next);
            next = nullptr;
        }
        SDL_FreeSurface(current);
        current = next;
    }
    return current;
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
    const std::optional<std::string> text = Files::read(jsonFile, /*logMissing=*/false);
    if (!text) {
        Log::warning("atlas table ", jsonFile, " is missing");
        return false;
    }
    nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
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

bool ResourceStore::borrowRaster(const std::string& file, std::pair<int, int> size,
                                 std::pair<int, int>& out) {
    // A size drawn for a few frames only (a scale tween, a dialog growing open) is served by the nearest
    // raster already made, scaled by the renderer: rasterising a large picture takes longer than a frame.
    // A size drawn on many frames in a row earns its own raster; one that comes back for a few frames
    // at a time (the same dialog opened again) does not.
    auto& counts = askCounts_[file];
    if (counts.size() > 256) {
        counts.clear();
    }
    Streak& streak = counts[size];
    if (streak.last != frame_) {
        streak.frames = streak.last + 1 == frame_ ? streak.frames + 1 : 1;
        streak.last = frame_;
    }
    if (streak.frames > kFramesBeforeOwnRaster) {
        return false;
    }
    // Any larger raster of the same shape serves a smaller passing size (a dialog growing from nothing
    // draws its first frames from the raster made ready for its full size); others only up to a
    // quarter smaller or twice larger.
    float best = 0;
    for (const auto& r : rasters_[file]) {
        const float rw = static_cast<float>(r.first) / static_cast<float>(size.first);
        const float rh = static_cast<float>(r.second) / static_cast<float>(size.second);
        const bool larger = rw >= 1 && rh >= 1 && std::abs(std::log(rw / rh)) < 0.1f;  // of its shape
        if (rw < 0.75f || rh < 0.75f || (!larger && (rw > 2 || rh > 2))) {
            continue;
        }
        const float off = std::max(std::abs(std::log(rw)), std::abs(std::log(rh)));
        if (best == 0 || off < best) {
            best = off + 1e-6f;
            out = r;
        }
    }
    return best > 0;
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
        const bool svg = IMG_isSVG(rw);
        // Asked for at another shape than its own: rasterised stretched, so it is drawn unscaled.
        if (svg && width > 0 && height > 0) {
            const std::string text = Files::read(file).value_or("");
            if (needsStretching(text, width, height)) {
                surface = rasteriseText(stretchedSvg(text, width, height), width, height);
            }
        }
        if (svg && surface == nullptr) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
        }
        // A shape the declared size did not tell (or a root that could not be read): stretched now.
        if (surface && width > 0 && height > 0 &&
            (std::abs(surface->w - width) > 1 || std::abs(surface->h - height) > 1)) {
            if (SDL_Surface* exact = rasteriseText(
                    stretchedSvg(Files::read(file).value_or(""), width, height), width, height)) {
                SDL_FreeSurface(surface);
                surface = exact;
            }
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

// The pixels converted straight into a texture of the target's format (no copy of the surface between).
SDL_Texture* ResourceStore::opaqueTexture(SDL_Surface* surface) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture == nullptr || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    const bool converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                             surface->pitch, opaqueFormat_, pixels, pitch) == 0;
    SDL_UnlockTexture(texture);
    if (!converted) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    return texture;
}

bool ResourceStore::allOpaque(SDL_Surface* surface) {
    // What the rasteriser and the decoders give, 32 bits with an alpha channel, is read as it stands: a
    // copy of a full-screen picture would cost as much memory again at the moment it is made.
    const SDL_PixelFormat* format = surface->format;
    Uint32 key = 0;
    if (format->BytesPerPixel == 4 && format->Amask != 0 && format->palette == nullptr &&
        SDL_GetColorKey(surface, &key) != 0) {
        bool opaque = SDL_LockSurface(surface) == 0;
        for (int y = 0; opaque && y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] & format->Amask) != format->Amask) {
                    opaque = false;
                    break;
                }
            }
        }
        SDL_UnlockSurface(surface);
        return opaque;
    }
    // Other formats on a plain ARGB copy, so palettes and colour keys count too.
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
    return picture(nameOrPath, pixelWidth, pixelHeight, false);
}

const Picture& ResourceStore::preparePicture(const std::string& nameOrPath, int pixelWidth, int pixelHeight) {
    return picture(nameOrPath, pixelWidth, pixelHeight, true);
}

void ResourceStore::keepPrepared(const std::string& nameOrPath, int pixelWidth, int pixelHeight) {
    const std::string file = findFile(nameOrPath);
    if (file.empty()) {
        return;
    }
    // The key picture() gives it: an SVG by its exact size, a PNG once at its own.
    const bool svg = endsWith(file, ".svg");
    const std::pair<int, int> size = rasterSize(pixelWidth, pixelHeight);
    const std::string key =
        file + '@' + std::to_string(svg ? size.first : 0) + 'x' + std::to_string(svg ? size.second : 0);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUse = ++uses_;
    }
}

const Picture& ResourceStore::picture(const std::string& nameOrPath, int pixelWidth, int pixelHeight,
                                      bool exact) {
    if (nameOrPath.empty()) {
        return empty_;
    }
    if (!memory_.empty()) {
        if (auto it = memory_.find(nameOrPath); it != memory_.end()) {
            return it->second;
        }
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
        const std::pair<int, int> size = rasterSize(pixelWidth, pixelHeight);
        pixelWidth = size.first;
        pixelHeight = size.second;
        const bool known = std::find(sizes.begin(), sizes.end(), size) != sizes.end();
        std::pair<int, int> near;
        if (!known && !exact && borrowRaster(file, size, near)) {
            w = near.first;
            h = near.second;
        } else if (known || exact || sizes.size() < kExactSizesPerPicture) {
            if (!known) {
                sizes.push_back(size);
            }
            w = size.first;
            h = size.second;
        } else {
            w = sizeStep(pixelWidth);
            h = sizeStep(pixelHeight);
            if (static_cast<long>(w) * h > kMaxRasterPixels) {
                w = size.first;  // a step up would pass the cap
                h = size.second;
            }
        }
    }
    const std::string key = file + '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.picture;
    }
    CachedPicture& entry = pictures_[key];
    entry.lastUse = ++uses_;
    Picture& slot = entry.picture;
    if (svg) {
        rasters_[file].push_back({w, h});
    }
    if (!renderer_) {
        return slot;  // headless: nothing to upload to
    }
    // Room is made before the picture is rasterised, so the cache and the new picture never together
    // pass the budget (a full-screen picture at 2560 x 1440 is 14 MB).
    evictOverBudget(key, static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4);
    SDL_Surface* surface = loadSurface(file, w, h);
    if (!surface) {
        warnOnce("corrupt:" + file, "picture " + file + " cannot be read: " + IMG_GetError());
        return slot;
    }
    const bool opaque = allOpaque(surface);
    slot.texture = opaque && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN
                       ? opaqueTexture(surface)
                       : SDL_CreateTextureFromSurface(renderer_, surface);
    if (slot.texture) {
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        slot.width = surface->w;
        slot.height = surface->h;
        slot.opaque = opaque;
        entry.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
        pictureBytes_ += entry.bytes;
    } else {
        warnOnce("texture:" + file, "picture " + file + " cannot become a texture: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    evictOverBudget(key);
    return slot;
}

std::pair<int, int> ResourceStore::rasterSize(int pixelWidth, int pixelHeight) {
    const int w = std::clamp(pixelWidth, 1, 4096), h = std::clamp(pixelHeight, 1, 4096);
    const long pixels = static_cast<long>(w) * h;
    if (pixels <= kMaxRasterPixels) {
        return {w, h};
    }
    const double shrink = std::sqrt(static_cast<double>(kMaxRasterPixels) / static_cast<double>(pixels));
    return {std::max(1, static_cast<int>(w * shrink)), std::max(1, static_cast<int>(h * shrink))};
}

void ResourceStore::setPictureBudget(size_t bytes) {
    pictureBudget_ = bytes;
    evictOverBudget("");
}

// A raster that goes from the cache can no longer stand in for a nearby size ("file@WxH").
void ResourceStore::forgetRaster(const std::string& key) {
    const size_t at = key.rfind('@');
    if (at == std::string::npos) {
        return;
    }
    int w = 0, h = 0;
    if (std::sscanf(key.c_str() + at + 1, "%dx%d", &w, &h) != 2) {
        return;
    }
    auto it = rasters_.find(key.substr(0, at));
    if (it != rasters_.end()) {
        auto& sizes = it->second;
        sizes.erase(std::remove(sizes.begin(), sizes.end(), std::make_pair(w, h)), sizes.end());
    }
}

// A linear search for the oldest: evictions are rare (a new size past the budget) and the cache holds
// hundreds of pictures, not millions. SDL flushes pending draws of a texture before destroying it, so
// a picture drawn earlier in this frame may go.
void ResourceStore::evictOverBudget(const std::string& keep, size_t coming) {
    while (pictureBytes_ + coming > pictureBudget_) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
            if (it->first != keep && it->second.bytes > 0 &&
                (oldest == pictures_.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == pictures_.end()) {
            return;  // only the picture just made is left: it stays, whatever its size
        }
        release(oldest);
    }
}

void ResourceStore::release(std::unordered_map<std::string, CachedPicture>::iterator it) {
    SDL_DestroyTexture(it->second.picture.texture);
    pictureBytes_ -= it->second.bytes;
    forgetRaster(it->first);
    pictures_.erase(it);
}

void ResourceStore::releaseUsedBefore(std::uint64_t mark) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        auto next = std::next(it);
        if (it->second.bytes > 0 && it->second.lastUse <= mark) {
            release(it);
        }
        it = next;
    }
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

bool ResourceStore::addPicture(const std::string& key, const std::string& bytes, const PictureLimits& limits,
                               int fitWidth, int fitHeight) {
    if (auto it = memory_.find(key); it != memory_.end()) {
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        memory_.erase(it);
    }
    refused_.erase(key);
    std::string why;
    const std::optional<PictureHeader> header = inspectPicture(bytes, limits, &why);
    if (!header) {
        Log::warning("picture '", key, "' refused: ", why);
        refused_.insert(key);
        return false;
    }
    if (!renderer_) {
        memory_[key] = Picture{};  // headless: nothing to upload to
        return true;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface =
        rw ? IMG_LoadTyped_RW(rw, 1, header->format == PictureFormat::Png ? "PNG" : "JPG") : nullptr;
    // The decoder must agree with the header that was checked, or the limits meant nothing.
    if (!surface || surface->w != header->width || surface->h != header->height) {
        Log::warning("picture '", key, "' refused: it does not decode as its header says");
        if (surface) {
            SDL_FreeSurface(surface);
        }
        refused_.insert(key);
        return false;
    }
    if (fitWidth > 0 && fitHeight > 0) {
        surface = scaledToFit(surface, fitWidth, fitHeight);
    }
    Picture picture;
    picture.texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) {
        picture.width = surface->w;
        picture.height = surface->h;
        picture.opaque = allOpaque(surface);
        SDL_FreeSurface(surface);
    }
    if (!picture.texture) {
        refused_.insert(key);
        return false;
    }
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    memory_[key] = picture;
    return true;
}

void ResourceStore::clear() {
    for (auto& [key, entry] : pictures_) {
        if (entry.picture.texture) {
            SDL_DestroyTexture(entry.picture.texture);
        }
    }
    for (auto& [key, picture] : memory_) {
        if (picture.texture) {
            SDL_DestroyTexture(picture.texture);
        }
    }
    memory_.clear();
    refused_.clear();
    pictures_.clear();
    pictureBytes_ = 0;
    files_.clear();
    sizesAsked_.clear();
    rasters_.clear();
    askCounts_.clear();
}

}  // namespace eng
