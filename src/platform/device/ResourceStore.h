// Pictures by resource path: SVG or PNG files under assets/art, rasterised once at the size they are
// drawn and cached; plus the table that maps atlas sprite names to resource paths.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/net/PictureCheck.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

// A loaded picture: a texture of the renderer, or empty when the file is missing or unreadable.
struct Picture {
    SDL_Texture* texture = nullptr;  // owned by the store; valid until the store is cleared
    int width = 0, height = 0;       // texture pixels
    bool opaque = false;             // every pixel fully opaque: may be copied without blending
    bool empty() const { return texture == nullptr; }
};

class ResourceStore {
public:
    // Without a renderer (headless) the store still resolves names and checks files, but loads nothing.
    explicit ResourceStore(SDL_Renderer* renderer = nullptr);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // The folder resource paths are relative to, ending in '/' (default: the asset folder's "art/").
    void setArtFolder(const std::string& folder);
    const std::string& artFolder() const { return artFolder_; }

    // --- atlas names ----------------------------------------------------------------------------------
    // Maps a sprite name ("btn_gold") to a resource path ("UI/Buttons/gold"); a later call replaces it.
    void registerSprite(const std::string& spriteName, const std::string& resourcePath);
    // Reads a JSON object {"spriteName": "resource/path", ...}; false (with a warning) when unreadable.
    bool loadAtlasTable(const std::string& jsonFile);
    // The resource path for a sprite name, or the name itself when it is no atlas name.
    std::string resolve(const std::string& nameOrPath) const;
    // A bare sprite name (no '/') that is not in the table is looked for in this folder of the art
    // ("UI" by default: "Flag_13" finds UI/Flag_13.svg); empty switches that off.
    void setAtlasFolder(const std::string& folder);

    // --- files ----------------------------------------------------------------------------------------
    // The file behind a name or path (".svg" preferred over ".png"), or "" when there is none.
    std::string findFile(const std::string& nameOrPath) const;
    bool exists(const std::string& nameOrPath) const { return !findFile(nameOrPath).empty(); }

    // The picture for a name or path to be drawn at pixelWidth x pixelHeight screen pixels. SVG is
    // rasterised at exactly that size for its first few sizes, and at that size rounded up to a size
    // step once it has been asked for at many (a scale tween); PNG is loaded once at its own size. A missing
    // or corrupt file logs one warning and gives an empty picture, never an exception.
    const Picture& picture(const std::string& nameOrPath, int pixelWidth, int pixelHeight);
    // The picture rasterised at exactly that size now (a scene or dialog made ready before it shows),
    // never served by a raster of a near size.
    const Picture& preparePicture(const std::string& nameOrPath, int pixelWidth, int pixelHeight);
    // Marks the picture preparePicture made at that size as used now, if the cache still holds it;
    // rasterises nothing (a picture the budget already let go is made again when it is drawn).
    void keepPrepared(const std::string& nameOrPath, int pixelWidth, int pixelHeight);
    // The end of a drawn frame: a size asked for on this many frames in a row earns its own raster.
    void endFrame() { ++frame_; }
    // The picture's own size in pixels (SVG: its declared size), 0 x 0 when it cannot be read.
    bool naturalSize(const std::string& nameOrPath, int& width, int& height);

    // --- pictures from memory (downloads) ---------------------------------------------------------------
    // Decodes PNG or JPEG bytes that pass the limits into the picture named `key`, drawn like any other
    // name at any size. A picture larger than fitWidth x fitHeight pixels (when given) is scaled down to
    // fit, keeping its shape, before it is kept: a 1024 x 1024 avatar drawn at 40 x 40 holds 6 KB, not
    // 4 MB. False, with a warning, when the bytes fail the limits or do not decode; the key is then
    // known but empty, so that it is not fetched again. Headless, only the check is made.
    bool addPicture(const std::string& key, const std::string& bytes, const PictureLimits& limits,
                    int fitWidth = 0, int fitHeight = 0);
    // Whether addPicture was called for the key (whatever its outcome) since the last clear().
    bool hasPicture(const std::string& key) const {
        return memory_.count(key) > 0 || refused_.count(key) > 0;
    }
    // Whether the key holds bytes that passed (headless: the check alone).
    bool acceptedPicture(const std::string& key) const { return memory_.count(key) > 0; }

    // The pixel format of the software renderer's target: fully opaque pictures are kept in it, so that a
    // copy, scaled or not, goes straight into the target (SDL makes a picture-sized temporary surface
    // for every scaled copy between two formats). SDL_PIXELFORMAT_UNKNOWN (0, the default) keeps every
    // picture as it was decoded.
    void setOpaqueFormat(std::uint32_t format) { opaqueFormat_ = format; }

    // Frees every texture (the renderer is going away, or memory is short).
    void clear();
    size_t cachedPictureCount() const { return pictures_.size(); }
    // Pixel bytes of the cached pictures (4 a pixel).
    size_t cachedPictureBytes() const { return pictureBytes_; }
    // The cache keeps at most this many pixel bytes: past it the pictures used least recently are freed
    // (and rasterised again if asked for), so pictures drawn at ever new sizes never pile up.
    void setPictureBudget(size_t bytes);
    static constexpr size_t kDefaultPictureBudget = 32u * 1024 * 1024;
    // A mark of the pictures used so far; releaseUsedBefore(mark) frees every picture not used since
    // (the pictures of a scene that is gone, once its successor was drawn).
    std::uint64_t useMark() const { return uses_; }
    void releaseUsedBefore(std::uint64_t mark);
    // Size step used for SVG rasterisation: the smallest step >= pixels (powers of two and halfway).
    static int sizeStep(int pixels);
    // An SVG is rasterised at no more than this many pixels (a full screen of the 1280 x 720 layout):
    // asked for larger, it is made at the largest size of its shape within that and scaled up when drawn,
    // so a large window costs no more picture memory than the layout's own size.
    static constexpr long kMaxRasterPixels = 1280L * 720L;
    // The size an SVG asked for at pixelWidth x pixelHeight is rasterised at (see kMaxRasterPixels).
    static std::pair<int, int> rasterSize(int pixelWidth, int pixelHeight);

private:
    SDL_Surface* loadSurface(const std::string& file, int width, int height);
    static bool allOpaque(SDL_Surface* surface);
    SDL_Texture* opaqueTexture(SDL_Surface* surface);
    std::string lookupFile(const std::string& resourcePath) const;
    void warnOnce(const std::string& key, const std::string& message);

    SDL_Renderer* renderer_;
    std::uint32_t opaqueFormat_ = 0;
    std::string artFolder_;
    std::map<std::string, std::string> atlas_;
    std::string atlasFolder_ = "UI";
    struct CachedPicture {
        Picture picture;
        std::uint64_t lastUse = 0;
        size_t bytes = 0;
    };
    void forgetRaster(const std::string& key);
    // Frees the pictures used least recently (never `keep`) until the cache and `coming` more bytes fit.
    void evictOverBudget(const std::string& keep, size_t coming = 0);
    void release(std::unordered_map<std::string, CachedPicture>::iterator it);

    std::unordered_map<std::string, CachedPicture> pictures_;
    size_t pictureBytes_ = 0;
    size_t pictureBudget_ = kDefaultPictureBudget;
    std::uint64_t uses_ = 0;
    std::unordered_map<std::string, std::pair<int, int>> naturalSizes_;
    // Name or path -> file ("" when none), so drawing does not ask the file system every frame.
    mutable std::unordered_map<std::string, std::string> files_;
    bool borrowRaster(const std::string& file, std::pair<int, int> size, std::pair<int, int>& out);
    const Picture& picture(const std::string& nameOrPath, int pixelWidth, int pixelHeight, bool exact);

    static constexpr size_t kExactSizesPerPicture = 6;
    static constexpr int kFramesBeforeOwnRaster = 30;
    struct PairHash {
        size_t operator()(std::pair<int, int> p) const {
            return std::hash<long long>()((long long)p.first << 32 | unsigned(p.second));
        }
    };
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> rasters_;  // sizes made, by file
    // Per size asked for: on how many drawn frames in a row, and the last of them.
    struct Streak {
        int frames = 0;
        std::uint64_t last = 0;
    };
    std::unordered_map<std::string, std::unordered_map<std::pair<int, int>, Streak, PairHash>> askCounts_;
    std::uint64_t frame_ = 1;
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> sizesAsked_;  // by file
    std::unordered_set<std::string> warned_;
    std::unordered_map<std::string, Picture> memory_;  // by key
    std::unordered_set<std::string> refused_;
    Picture empty_;
};

}  // namespace eng
