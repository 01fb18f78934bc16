// Per-glyph font fallback and the text texture cache.
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/LineWrap.h"

namespace eng {
namespace {

// Turns a text request into a cached texture. image() looks the request up by its key; on a miss,
// renderSurface() shrinks the text to fit, splits it into lines, draws each line as runs of glyphs
// that share a font, and stacks the lines. Measuring and drawing choose glyphs through the same
// fontFor(), so fitted and wrapped widths follow the fonts drawn. Images and font faces carry the
// number of the frame they were last used on, which endFrame() advances; age and a byte budget
// then decide what is freed.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Values are clamped before narrowing, since one outside 0..1 would not fit in a byte. Rounding is
// to nearest: 0.5 gives 127.5, stored as 128.
SDL_Color toSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Format marks that no font need draw (joiners, direction marks, the byte-order mark).
bool isInvisible(uint32_t cp) {
    return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x200E || cp == 0x200F || cp == 0xFEFF ||
           cp == '\r';
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL2_ttf counts its users: every text renderer takes one reference and gives it back.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        Log::error("the font library did not start: ", TTF_GetError());
    }
    // "Regular" has to exist from the start, because chainFiles() falls back to it for unknown
    // names.
    chains_["Regular"] = {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"};
    chains_["Bold"] = {"NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"};
}

// Order matters: textures and faces go first, and TTF_Quit comes last because a face must not be
// closed after the library has shut down. The SDL renderer must still be alive here, as it owns
// the memory behind the textures.
TextRenderer::~TextRenderer() {
    clearCache();
    for (auto& [key, open] : fonts_) {
        TTF_CloseFont(open.font);
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

void TextRenderer::setFontFolder(const std::string& folder) {
    fontFolder_ = folder;
    // font() joins folder and file name by plain concatenation, so the slash has to be there. An
    // empty folder stays empty and selects the asset folder.
    if (!fontFolder_.empty() && fontFolder_.back() != '/') {
        fontFolder_ += '/';
    }
    clearCache();
}

void TextRenderer::setChain(const std::string& name, std::vector<std::string> fontFiles) {
    chains_[name] = std::move(fontFiles);
    // The cache key holds the chain's name but not its files, so images made with the old list
    // would otherwise still be found.
    clearCache();
}

// The at() cannot throw: the constructor adds "Regular" and chains are replaced but not erased.
// The reference points into chains_, so it must not be held across a setChain() of the same name.
const std::vector<std::string>& TextRenderer::chainFiles(const std::string& chain) const {
    auto it = chains_.find(chain);
    return it != chains_.end() ? it->second : chains_.at("Regular");
}

// Decodes leniently: bytes that do not form a sequence are dropped and decoding goes on after
// them, so damaged text still shows its readable part.
std::vector<uint32_t> TextRenderer::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes: 110 means one, 1110 two,
        // 11110 three. A continuation byte in lead position matches none and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            ++i;  // a stray or truncated byte is dropped
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. For C3 A9 it leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken sequence advances by one byte only, so the byte that broke it is read again as
        // a possible start: C3 41 loses C3 but keeps the 'A'.
        i += ok ? extra + 1 : 1;
        if (ok) {
            out.push_back(cp);
        }
    }
    return out;
}

// Returns the open face for this file, size and outline, opening it on first request; nullptr if
// the library did not start or the file failed before. The renderer keeps ownership, and
// closeUnusedFonts() may close the face at the end of a frame, so the pointer must not be stored
// beyond that.
TTF_Font* TextRenderer::font(const std::string& file, int pixelSize, int outline) {
    if (!ttfReady_ || failedFonts_.count(file)) {
        return nullptr;
    }
    const std::string key = file + '@' + std::to_string(pixelSize) + '/' + std::to_string(outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    const std::string path = (fontFolder_.empty() ? Paths::asset("fonts/") : fontFolder_) + file;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::warning("font ", path, " cannot be opened (", TTF_GetError(),
                     "); its glyphs come from the next font");
        // Remembered by file, not by size, so a file that fails is tried and warned about once
        // instead of for every glyph and size.
        failedFonts_.insert(file);
        return nullptr;
    }
    // Text arrives in display order (Persian is shaped beforehand): lay every run out left to right.
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    // "Zyyy" is the ISO 15924 code for common script: no script's own shaping rules are applied to
    // text that is already shaped.
    TTF_SetFontScriptName(f, "Zyyy");
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The outline is a setting of the face itself, so fill and outline need separate faces and the
    // outline width is part of the key.
    if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = {f, frame_};
    return f;
}

// Coverage is remembered per file and code point without the size, since a font has the same
// glyphs at every size. The size only serves to open a face for the first query.
int TextRenderer::fontFor(const std::vector<std::string>& files, uint32_t codepoint, int pixelSize) {
    for (size_t i = 0; i < files.size(); ++i) {
        auto& known = coverage_[files[i]];
        auto it = known.find(codepoint);
        if (it == known.end()) {
            TTF_Font* f = font(files[i], pixelSize, 0);
            bool has = f && TTF_GlyphIsProvided32(f, codepoint);
            if (!f && failedFonts_.count(files[i])) {
                continue;  // not cached: the file may appear later
            }
            it = known.emplace(codepoint, has).first;
        }
        if (it->second) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Sums the widths of runs instead of single glyphs, so that kerning inside a run counts and the
// split matches renderLine(). Invisible marks and glyphs without a font add nothing. The outline
// is not included; fitted() adds it.
int TextRenderer::measure(const std::vector<uint32_t>& line, const std::vector<std::string>& files,
                          int pixelSize) {
    int width = 0;
    // No index equals -2, so the first drawable glyph always starts a run.
    int current = -2;
    std::string run;
    auto flush = [&] {
        if (current >= 0 && !run.empty()) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font(files[current], pixelSize, 0), run.c_str(), &w, &h) == 0) {
                width += w;
            }
        }
        run.clear();
    };
    for (uint32_t cp : line) {
        int index = isInvisible(cp) ? -1 : fontFor(files, cp, pixelSize);
        if (index < 0) {
            continue;
        }
        if (index != current) {
            flush();
            current = index;
        }
        appendUtf8(run, cp);
    }
    flush();
    return width;
}

std::vector<std::vector<uint32_t>> TextRenderer::wrapLines(const TextRequest& request,
                                                           const std::vector<std::string>& files) {
    // Starting with one line means empty text gives one empty line, and "a\n" gives two.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : decodeUtf8(request.text)) {
        if (cp == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(cp);
        }
    }
    if (request.wrapPixels <= 0) {
        return lines;
    }
    std::vector<std::vector<uint32_t>> wrapped;
    // Wrapping measures at the request's own pixel size, so a changed size means wrapping again.
    // The outline is left out of these widths.
    const auto measureRun = [&](const CodePoints& run) { return measure(run, files, request.pixelSize); };
    for (const auto& line : lines) {
        for (CodePoints& piece : WrapLine(line, request.wrapPixels, measureRun, request.wrapFromRightEnd)) {
            wrapped.push_back(std::move(piece));
        }
    }
    return wrapped;
}

// Draws one line in three steps: group the glyphs into runs by font, find the ascent and descent
// that hold all the runs, then render each run and place it on the shared baseline. The caller
// frees the surface.
SDL_Surface* TextRenderer::renderLine(const std::vector<uint32_t>& line, const TextRequest& request,
                                      const std::vector<std::string>& files) {
    const int px = request.pixelSize;
    const int outline = request.outlinePixels;
    std::vector<Run> runs;
    int current = -2;
    for (uint32_t cp : line) {
        if (isInvisible(cp)) {
            continue;
        }
        int index = fontFor(files, cp, px);
        if (index < 0) {
            // insert() reports whether the code point is new, which limits the warning to once in
            // the renderer's life, even though the line may be drawn again.
            if (missing_.insert(cp).second) {
                char hex[16];
                SDL_snprintf(hex, sizeof hex, "U+%04X", cp);
                Log::warning("no font of the '", request.chain, "' chain has a glyph for ", hex,
                             "; it is skipped");
            }
            continue;
        }
        if (index != current) {
            runs.push_back(
                {font(files[index], px, 0), outline > 0 ? font(files[index], px, outline) : nullptr, {}});
            current = index;
        }
        appendUtf8(runs.back().utf8, cp);
    }

    // Every run sits on the line's common baseline.
    // The first font that opens sets the line; others raise it only where they are used.
    int ascent = 0, descent = 0;
    // Taking the metrics from the chain, not from the runs, gives an empty line its normal height
    // too.
    for (const std::string& file : files) {
        if (TTF_Font* f = font(file, px, 0)) {
            ascent = TTF_FontAscent(f);
            descent = -TTF_FontDescent(f);
            break;
        }
    }
    std::vector<SDL_Surface*> parts;
    int width = 0;
    for (const Run& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        // SDL_ttf reports the descent as a negative number below the baseline, hence the minus
        // sign.
        descent = std::max(descent, -TTF_FontDescent(run.font));
    }
    // Drawn opaque because the colour's alpha is applied when the texture is drawn; the outline
    // below keeps its own alpha.
    const SDL_Color fill = toSdl(request.color.withAlpha(1));
    for (const Run& run : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), fill);
        if (s && run.outline) {
            SDL_Surface* o =
                TTF_RenderUTF8_Blended(run.outline, run.utf8.c_str(), toSdl(request.outlineColor));
            if (o) {
                // The outlined picture is larger by the outline width on each side, so the fill
                // moves in by that much to sit centred in it.
                SDL_Rect at{outline, outline, s->w, s->h};
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, o, &at);
                SDL_FreeSurface(s);
                s = o;
            }
        }
        if (s) {
            // Only the glyph width counts; the margins of neighbouring runs overlap. With a 2
            // pixel outline, runs 54 and 34 wide add 50 + 30 = 80, and the line becomes 84 wide
            // with its two outer margins.
            width += s->w - 2 * outline;
            parts.push_back(s);
        }
    }
    const int height = ascent + descent + 2 * outline;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width + 2 * outline, 1),
                                                      std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        for (SDL_Surface* s : parts) {
            SDL_FreeSurface(s);
        }
        return nullptr;
    }
    // Clear pixels carry the fill colour with zero alpha, so smoothing at the edges does not mix
    // in black.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, fill.r, fill.g, fill.b, 0));
    int x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        SDL_Surface* s = parts[i];
        // A run with a smaller ascent moves down to the common baseline: line ascent 34 and run
        // ascent 30 give y = 4.
        SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), s->w, s->h};
        // Runs sit side by side: copying keeps their edges' true colours (blending onto the clear line
        // would darken them).
        SDL_SetSurfaceBlendMode(s, i == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, out, &at);
        x += s->w - 2 * outline;
        SDL_FreeSurface(s);
    }
    return out;
}

// Returns the request unchanged if it fits or no limit is set. The limit applies to the widest
// line after wrapping, with the outline on both sides.
TextRequest TextRenderer::fitted(const TextRequest& request) {
    if (request.fitPixels <= 0 || request.text.empty()) {
        return request;
    }
    const std::vector<std::string>& files = chainFiles(request.chain);
    int widest = 0;
    for (const auto& line : wrapLines(request, files)) {
        widest = std::max(widest, measure(line, files, request.pixelSize) + 2 * request.outlinePixels);
    }
    if (widest <= request.fitPixels) {
        return request;
    }
    // Glyph widths grow almost linearly with the size: scale once, then step down until it fits.
    TextRequest out = request;
    const double ratio = static_cast<double>(request.fitPixels) / widest;
    // For example, a widest line of 400 with a limit of 300 turns size 28 into 21, and an outline
    // of 2 into lround(1.5) = 2.
    out.pixelSize = std::max(1, static_cast<int>(request.pixelSize * ratio));
    out.outlinePixels = request.outlinePixels > 0
                            ? std::max(1, static_cast<int>(std::lround(request.outlinePixels * ratio)))
                            : 0;
    // Each candidate size is wrapped anew, since smaller glyphs can break the lines elsewhere.
    // Size 1 is accepted without measuring, which ends the search.
    while (out.pixelSize > 1) {
        widest = 0;
        for (const auto& line : wrapLines(out, files)) {
            widest = std::max(widest, measure(line, files, out.pixelSize) + 2 * out.outlinePixels);
        }
        if (widest <= request.fitPixels) {
            break;
        }
        --out.pixelSize;
    }
    return out;
}

// Applies fitted() itself, so callers pass the size they asked for. The returned surface belongs
// to the caller.
SDL_Surface* TextRenderer::renderSurface(const TextRequest& original) {
    const TextRequest request = fitted(original);
    const std::vector<std::string>& files = chainFiles(request.chain);
    if (request.text.empty() || request.pixelSize <= 0) {
        return nullptr;
    }
    std::vector<SDL_Surface*> lines;
    int width = 0, height = 0;
    for (const auto& line : wrapLines(request, files)) {
        SDL_Surface* s = renderLine(line, request, files);
        if (s) {
            width = std::max(width, s->w);
            height += s->h;
        }
        lines.push_back(s);
    }
    // Without a face or an outline, renderLine() gives a 1 by 1 surface per line, so three such
    // lines come to width 1 and height 3.
    if (width <= 1 && height <= static_cast<int>(lines.size())) {
        for (SDL_Surface* s : lines) {
            SDL_FreeSurface(s);
        }
        return nullptr;  // no font could be opened
    }
    if (lines.size() == 1) {
        return lines.front();
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, nullptr, 0);
    int y = 0;
    for (SDL_Surface* s : lines) {
        if (!s) {
            continue;
        }
        // With a width of 100, a line of 60 starts at 0, 40 or 20 for left, right or centre.
        int x = request.align == TextAlign::Left    ? 0
                : request.align == TextAlign::Right ? width - s->w
                                                    : (width - s->w) / 2;
        SDL_Rect at{x, y, s->w, s->h};
        // Copies the line's alpha as it is instead of blending it onto the empty surface.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, out, &at);
        y += s->h;
        SDL_FreeSurface(s);
    }
    return out;
}

// Everything that changes the pixels must be in the key; a new request field that does so has to
// be added here. The fill's alpha is left out on purpose, so fading text reuses one texture, while
// the outline's alpha is baked in and therefore included. The request is keyed as asked, before
// fitting, so a hit skips the measuring.
std::string TextRenderer::cacheKey(const TextRequest& request) {
    const SDL_Color c = toSdl(request.color.withAlpha(1));
    const SDL_Color o = toSdl(request.outlineColor);
    std::string key;
    key.reserve(request.text.size() + 48);
    key += request.chain;
    key += '|';
    key += std::to_string(request.pixelSize) + '|' + std::to_string(request.outlinePixels) + '|' +
           std::to_string(request.wrapPixels) + (request.wrapFromRightEnd ? "<|" : "|") +
           std::to_string(request.fitPixels) + '|' + std::to_string(static_cast<int>(request.align)) + '|';
    for (Uint8 b : {c.r, c.g, c.b, o.r, o.g, o.b, o.a}) {
        key += static_cast<char>(b);
    }
    key += request.text;
    return key;
}

// A request that yields no picture is stored as well, with a null texture and zero bytes, so it is
// not rendered again on each call. The reference stays valid while other entries come and go, but
// not once this entry is evicted or the cache is cleared.
const TextImage& TextRenderer::image(const TextRequest& request) {
    std::string key = cacheKey(request);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry entry;
        if (renderer_) {
            if (SDL_Surface* s = renderSurface(request)) {
                entry.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
                if (entry.image.texture) {
                    SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
                    entry.image.width = s->w;
                    entry.image.height = s->h;
                    entry.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
                }
                SDL_FreeSurface(s);
            }
        }
        // Must be set before evicting: with lastUsed at 0 the new image could look like the oldest
        // one.
        entry.lastUsed = frame_;
        bytes_ += entry.bytes;
        it = cache_.emplace(std::move(key), entry).first;
        if (bytes_ > budget_) {
            evictOverBudget();  // the new image is drawn now, so it stays
        }
    }
    it->second.lastUsed = frame_;
    return it->second.image;
}

void TextRenderer::setBudget(size_t bytes) {
    budget_ = bytes;
    evictOverBudget();
}

// A linear search for the oldest: evictions happen only when a new text passes the budget.
void TextRenderer::evictOverBudget() {
    // The cache may stay over budget: the loop also ends when the remaining images are all too
    // recent to free.
    while (bytes_ > budget_) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            const Entry& e = it->second;
            // On frame 10, images last used on frame 9 or 10 stay and one from frame 8 may go.
            if (e.bytes == 0 || e.lastUsed + 1 >= frame_) {
                continue;  // nothing to free, or drawn on this frame or the one before
            }
            // The pair compares kept first, and false sorts before true, so a kept image goes only
            // when no other candidate is left.
            if (oldest == cache_.end() || std::make_pair(e.kept, e.lastUsed) <
                                              std::make_pair(oldest->second.kept, oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == cache_.end()) {
            return;
        }
        release(oldest);
    }
}

// Erasing invalidates the iterator passed in, so a caller that is looping has to take the next one
// beforehand.
void TextRenderer::release(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.image.texture) {
        SDL_DestroyTexture(it->second.image.texture);
    }
    bytes_ -= it->second.bytes;
    cache_.erase(it);
}

// Kept images are spared by the age check in endFrame(), but not by clearCache(), and the budget
// can still evict them. The entry is looked up again because image() returns only its picture, as
// const; it is still there, since an image used on this frame is not evicted.
void TextRenderer::keep(const TextRequest& request) {
    image(request);
    if (auto it = cache_.find(cacheKey(request)); it != cache_.end()) {
        it->second.kept = true;
    }
}

void TextRenderer::endFrame(int unusedFrames) {
    ++frame_;
    // The sweep runs on every 60th call, so things outlive the limit a little: with 300, an image
    // last used on frame 10 is 290 old at frame 300 and goes at frame 360.
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        auto next = std::next(it);
        if (!it->second.kept && frame_ - it->second.lastUsed > static_cast<uint64_t>(unusedFrames)) {
            release(it);
        }
        it = next;
    }
    closeUnusedFonts(unusedFrames);
}

// Between frames no run holds a face, so any of them may close; one asked for again reopens.
void TextRenderer::closeUnusedFonts(int unusedFrames) {
    // Stops as soon as kKeptFonts faces remain, going in key order and not by age: with 30 open,
    // at most 6 close. Only font() renews a face's lastUsed, so text shown from the cache does not
    // hold its face open.
    for (auto it = fonts_.begin(); it != fonts_.end() && fonts_.size() > kKeptFonts;) {
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(unusedFrames)) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops kept images as well and ends the validity of references from image(). Open faces and known
// coverage stay, so the next request only has to render again.
void TextRenderer::clearCache() {
    for (auto& [key, entry] : cache_) {
        if (entry.image.texture) {
            SDL_DestroyTexture(entry.image.texture);
        }
    }
    cache_.clear();
    bytes_ = 0;
}

}  // namespace eng
