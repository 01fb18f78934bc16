// Text through SDL2_ttf: lines drawn left to right without shaping, each glyph from the first font of
// the label's chain that has it, rendered to textures that are cached while they are in use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Label.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextRequest {
    std::string text;  // UTF-8, already in display order
    std::string chain = "Regular";
    int pixelSize = 28;
    Color color = Color::black();  // red, green and blue are baked in; alpha is applied when drawing
    Color outlineColor = Color::clear();
    int outlinePixels = 0;
    int wrapPixels = 0;             // 0: one line per '\n'
    bool wrapFromRightEnd = false;  // the lines read right to left: wrapping takes words from the right
    int fitPixels = 0;              // > 0: text whose widest line would be wider is set at a smaller size
    TextAlign align = TextAlign::Center;
};

struct TextImage {
    SDL_Texture* texture = nullptr;  // owned by the text renderer; nullptr for blank text
    int width = 0, height = 0;       // pixels
    bool empty() const { return texture == nullptr; }
};

class TextRenderer {
public:
    // Without a renderer only surfaces can be made (tests, measuring).
    explicit TextRenderer(SDL_Renderer* renderer = nullptr);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Font files are looked up here (default: the asset folder's "fonts/").
    void setFontFolder(const std::string& folder);
    // A chain of font files tried glyph by glyph; "Regular" and "Bold" are set up with Noto Sans first
    // and Noto Sans Arabic second. An unknown chain name falls back to "Regular".
    void setChain(const std::string& name, std::vector<std::string> fontFiles);

    // The cached texture for the request, rendered on first use.
    const TextImage& image(const TextRequest& request);
    // Renders the request now and keeps it however long it goes undrawn (a text prepared in advance).
    void keep(const TextRequest& request);
    // A new ARGB surface with the text (the caller frees it); nullptr when nothing can be drawn.
    SDL_Surface* renderSurface(const TextRequest& request);
    // The request at the size its text is drawn: smaller than asked when it must fit `fitPixels`.
    TextRequest fitted(const TextRequest& request);

    // Drops textures not used during the last `unusedFrames` calls of endFrame, and font faces (one
    // is opened per file, pixel size and outline, so a scale tween opens many) likewise once more than
    // kKeptFonts are open.
    void endFrame(int unusedFrames = 300);
    void clearCache();
    size_t cachedCount() const { return cache_.size(); }
    // Pixel bytes of the cached text images (4 a pixel). Past the budget the images drawn least recently
    // are freed, those not kept first; an image drawn on this frame or the one before always stays, so
    // text on screen is never rendered again on every frame.
    size_t cachedBytes() const { return bytes_; }
    void setBudget(size_t bytes);
    static constexpr size_t kDefaultBudget = 8u * 1024 * 1024;
    size_t openFontCount() const { return fonts_.size(); }
    static constexpr size_t kKeptFonts = 24;
    // Code points no font of a chain could draw, each warned about once.
    const std::unordered_set<uint32_t>& missingGlyphs() const { return missing_; }

    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    struct Run {
        TTF_Font* font;
        TTF_Font* outline;
        std::string utf8;
    };
    struct Entry {
        TextImage image;
        uint64_t lastUsed = 0;
        bool kept = false;
        size_t bytes = 0;
    };
    void evictOverBudget();
    void release(std::unordered_map<std::string, Entry>::iterator it);
    static std::string cacheKey(const TextRequest& request);
    TTF_Font* font(const std::string& file, int pixelSize, int outline);
    const std::vector<std::string>& chainFiles(const std::string& chain) const;
    // Index into the chain of the first font with the glyph, -1 if none.
    int fontFor(const std::vector<std::string>& files, uint32_t codepoint, int pixelSize);
    std::vector<std::vector<uint32_t>> wrapLines(const TextRequest& request,
                                                 const std::vector<std::string>& files);
    int measure(const std::vector<uint32_t>& line, const std::vector<std::string>& files, int pixelSize);
    SDL_Surface* renderLine(const std::vector<uint32_t>& line, const TextRequest& request,
                            const std::vector<std::string>& files);

    SDL_Renderer* renderer_;
    std::string fontFolder_;
    std::map<std::string, std::vector<std::string>> chains_;
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    void closeUnusedFonts(int unusedFrames);

    std::map<std::string, OpenFont> fonts_;  // by file, size and outline
    std::unordered_set<std::string> failedFonts_;
    std::unordered_map<std::string, std::unordered_map<uint32_t, bool>> coverage_;  // by file
    std::unordered_set<uint32_t> missing_;
    std::unordered_map<std::string, Entry> cache_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    size_t budget_ = kDefaultBudget;
    TextImage blank_;
    bool ttfReady_ = false;
};

}  // namespace eng
