// Window, renderer and the drawing of sprites, fill sprites, labels and particles.
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillSprite.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/WindowManagerPresence.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Panel.h"

namespace eng {
namespace {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;

// The window icon: a parchment tile with a blue and a red dot joined by a line.
constexpr char kIconSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<rect x='3' y='3' width='58' height='58' rx='12' fill='#F3E3C3' stroke='#5A3A1E' stroke-width='3'/>"
    "<line x1='18' y1='32' x2='46' y2='32' stroke='#5A3A1E' stroke-width='5' stroke-linecap='round'/>"
    "<circle cx='18' cy='32' r='9' fill='#1428A5' stroke='#2B1B0E' stroke-width='2.5'/>"
    "<circle cx='46' cy='32' r='9' fill='#D92626' stroke='#2B1B0E' stroke-width='2.5'/></svg>";

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color sdlColor(const Color& c, float alpha) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// A node's drawn rectangle on the logical screen: the pivot point, the size, the angle (degrees,
// clockwise on screen) and mirroring.
struct ScreenRect {
    Vec2 anchor;
    float width = 0, height = 0;
    float angle = 0;
    bool flipX = false, flipY = false;
};

ScreenRect spriteRect(const DrawItem& item, const Camera* camera) {
    const Sprite& s = *item.sprite;
    const Vec3 scale = item.node->worldScale();
    const Vec3 euler = item.node->worldEulerAngles();
    ScreenRect r;
    if (camera) {
        r.anchor = camera->worldToScreen(item.node->worldPosition());
        r.width = s.size.x * scale.x * camera->pixelsPerUnit;
        if (s.lieOnGround) {
            r.height = s.size.y * scale.z * camera->pixelsPerUnit * camera->depthRise;
            r.angle = euler.y;
        } else {
            r.height = s.size.y * scale.y * camera->pixelsPerUnit * camera->heightRise;
            r.angle = -euler.z;
        }
    } else {
        const Vec3 p = item.node->worldPosition();
        r.anchor = {p.x, p.y};
        r.width = s.size.x * scale.x;
        r.height = s.size.y * scale.y;
        r.angle = -euler.z;
    }
    r.flipX = s.flipX != (r.width < 0);
    r.flipY = s.flipY != (r.height < 0);
    r.width = std::abs(r.width);
    r.height = std::abs(r.height);
    return r;
}

// Corner of the rectangle at (u, v) in 0..1 from its top-left, rotated about the pivot.
SDL_FPoint corner(const ScreenRect& r, Vec2 pivot, float u, float v) {
    const float x = (u - pivot.x) * r.width;
    const float y = (v - pivot.y) * r.height;
    const float a = r.angle * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    return {r.anchor.x + x * c - y * s, r.anchor.y + x * s + y * c};
}

// True when the whole turned rectangle lies outside the logical screen, so drawing it fills nothing.
bool offScreen(const ScreenRect& r, Vec2 pivot) {
    float minX = r.anchor.x, maxX = r.anchor.x, minY = r.anchor.y, maxY = r.anchor.y;
    for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
        const SDL_FPoint p = corner(r, pivot, u, v);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX < 0 || maxY < 0 || minX > kLogicalWidth || minY > kLogicalHeight;
}

// The OpenGL renderer's device name when it is a rasteriser running on the processor (Mesa's llvmpipe
// and softpipe, SwiftShader, Microsoft's GDI one), else "". A renderer driver the user named in
// SDL_RENDER_DRIVER is taken as it is.
std::string softwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return "";
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return "";
    }
    const std::string device(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"}) {
        if (device.find(soft) != std::string::npos) {
            return device;
        }
    }
    return "";
}

// False when the machine has no graphics device at all (a Linux desktop without /dev/dri: virtual
// machines, containers, remote sessions), where an OpenGL can only be drawn by the processor. Asking the
// OpenGL for its name would load that driver (some 50 MB and 200 ms) only to put it away again.
bool mayHaveGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

SdlRenderer::SdlRenderer(SdlRendererOptions options) : options_(std::move(options)) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoInit_ && !options_.offscreen) {
            throw std::runtime_error(std::string("no video: ") + SDL_GetError());
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A software renderer's picture goes to the window by the window system's own image copy: SDL would
    // otherwise show it through an OpenGL texture, which on a processor-drawn OpenGL costs more than
    // drawing the picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (options_.offscreen) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        software_ = true;
    } else {
        openWindow();
        const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        const bool userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
        if (!options_.software && !userChoice && !mayHaveGraphicsDevice()) {
            Log::info("no graphics device: an OpenGL would be drawn by the processor; drawing in software");
        } else if (!options_.software) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
            if (!renderer_) {
                Log::warning("no hardware renderer (", SDL_GetError(), "); drawing in software");
            } else if (const std::string gl = softwareOpenGl(renderer_); !gl.empty()) {
                // OpenGL drawn by the processor costs several times what SDL's own software renderer
                // does for the same picture; SDL_RENDER_DRIVER=opengl keeps it anyway. The video system
                // starts again so that the OpenGL driver, its threads and its memory go with it.
                Log::info("the accelerated renderer is a software OpenGL (", gl, "); drawing in software");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                    throw std::runtime_error(std::string("no video: ") + SDL_GetError());
                }
                openWindow();
            }
        }
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            software_ = true;
        }
    }
    if (!renderer_) {
        std::string reason = SDL_GetError();
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        if (surface_) {
            SDL_FreeSurface(surface_);
        }
        throw std::runtime_error("no renderer: " + reason);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        Log::info("renderer: ", info.name, options_.offscreen ? " (offscreen)" : "");
    }
    SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    resources_ = std::make_unique<ResourceStore>(renderer_);
    if (software_) {
        const SDL_Surface* target = surface_ ? surface_ : SDL_GetWindowSurface(window_);
        if (target != nullptr) {
            resources_->setOpaqueFormat(target->format->format);
        }
    }
    text_ = std::make_unique<TextRenderer>(renderer_);
}

SdlRenderer::~SdlRenderer() {
    text_.reset();  // textures go before their renderer
    resources_.reset();
    if (dot_) {
        SDL_DestroyTexture(dot_);
    }
    if (lastFrame_) {
        SDL_FreeSurface(lastFrame_);
    }
    SDL_DestroyRenderer(renderer_);
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlRenderer::openWindow() {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options_.width, height = options_.height;
    WindowPlacement fitted;
    if (options_.placement) {
        const std::vector<DisplayArea> areas = displays();
        fitted = WindowPlacement::fit(options_.placement, areas);
        width = fitted.width;
        height = fitted.height;
        if (!areas.empty()) {
            const DisplayArea& area = areas[static_cast<std::size_t>(fitted.display)];
            x = area.x + fitted.x;
            y = area.y + fitted.y;
        }
    }
    // The game is laid out in landscape; a phone turns only between the two landscape ways.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    }
    setWindowIcon();
    if (options_.placement && x != SDL_WINDOWPOS_CENTERED) {
        // A window manager puts its frame, not the window, where a new window asks to be; now that the
        // frame is known, SDL places the window itself there, as it reports its place (and as it was
        // saved), so that the window does not creep down by a title bar at every start.
        SDL_PumpEvents();
        SDL_SetWindowPosition(window_, x, y);
    }
    windowed_ = windowedPlacementNow();
    if (fitted.fullscreen) {
        setFullscreen(true);
    }
}

std::vector<DisplayArea> SdlRenderer::displays() {
    std::vector<DisplayArea> areas;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return areas;
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) {
            break;  // indexes after one that fails would no longer match SDL's
        }
        areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

WindowPlacement SdlRenderer::windowedPlacementNow() const {
    WindowPlacement now;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    now.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(now.display, &area) == 0) {
        now.x -= area.x;
        now.y -= area.y;
    }
    return now;
}

WindowPlacement SdlRenderer::placement() {
    if (!window_) {
        return WindowPlacement{};
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0 &&
        !coversDisplay_) {
        windowed_ = windowedPlacementNow();
    }
    WindowPlacement now = windowed_;
    now.fullscreen = fullscreenNow();
    if (now.fullscreen) {
        now.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    }
    return now;
}

void SdlRenderer::applyPlacement(const WindowPlacement& wanted) {
    if (!window_) {
        return;
    }
    const std::vector<DisplayArea> areas = displays();
    const WindowPlacement fitted = WindowPlacement::fit(wanted, areas);
    if (fullscreen_) {
        setFullscreen(false);
    }
    SDL_RestoreWindow(window_);
    applyWindowed(fitted);
    windowed_ = fitted;
    windowed_.fullscreen = false;
    if (fitted.fullscreen) {
        setFullscreen(true);
    }
}

void SdlRenderer::setWindowIcon() {
    SDL_RWops* rw = SDL_RWFromConstMem(kIconSvg, sizeof kIconSvg - 1);
    if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RWclose(rw);
}

bool SdlRenderer::canSwitchFullscreen() const {
#ifdef __ANDROID__
    return false;
#else
    return window_ != nullptr;
#endif
}

void SdlRenderer::toggleFullscreen() {
    if (window_) {
        setFullscreen(!fullscreenNow());
    }
}

bool SdlRenderer::fullscreenNow() const {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlRenderer::setFullscreen(bool on) {
    if (on) {
        placement();  // the size and place to come back to
    }
    if (!windowManagerPresent(window_)) {
        // SDL would take the window for display-sized while it stays as it is, and draw the picture for
        // the display into it (its top-left part only): the window covers the display itself instead.
        coversDisplay_ = on;
        fullscreen_ = on;
        if (on) {
            coverDisplay();
        } else {
            applyWindowed(windowed_);
        }
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning("full screen switch failed: ", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    if (!on) {
        // Back to the size and place it had: a window system that never made the window full screen
        // (no window manager) would otherwise leave SDL believing it is still display-sized.
        applyWindowed(windowed_);
    }
}

void SdlRenderer::coverDisplay() {
    SDL_Rect area;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &area) == 0) {
        SDL_SetWindowPosition(window_, area.x, area.y);
        SDL_SetWindowSize(window_, area.w, area.h);
    }
}

void SdlRenderer::displayChanged() {
    redraw_ = true;
    if (coversDisplay_) {
        coverDisplay();  // the display took another size or place
    }
}

void SdlRenderer::applyWindowed(const WindowPlacement& fitted) {
    SDL_SetWindowSize(window_, fitted.width, fitted.height);
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(fitted.display, &area) == 0) {
        SDL_SetWindowPosition(window_, area.x + fitted.x, area.y + fitted.y);
    }
}

void SdlRenderer::onDeviceReset() {
    Log::info("graphics device reset: pictures and text are made again");
    redraw_ = true;
    resources_->clear();
    text_->clearCache();
    if (dot_) {
        SDL_DestroyTexture(dot_);
        dot_ = nullptr;
    }
}

Vec2 SdlRenderer::windowToLogical(Vec2 windowPixel) const {
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(windowPixel.x), static_cast<int>(windowPixel.y), &x,
                              &y);
    return {x, y};
}

SDL_Texture* SdlRenderer::dotTexture() {
    if (dot_) {
        return dot_;
    }
    constexpr int kSize = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1 - d) * 1.6f, 0.0f, 1.0f);
            pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, byte(a * a * (3 - 2 * a)));
        }
    }
    dot_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
    }
    return dot_;
}

namespace {

// Text grown by a scale tween is rendered at a stepped size, so it stays sharp without being rendered
// again on every frame of the tween.
float textStep(float scale) {
    float step = 1;
    while (step < scale && step < 8) {
        step *= 1.5f;
    }
    return step;
}

// The pixels a layout pixel of text is rendered at: the output scale times the step, but at a large
// window no more than twice the step's own (a 2560 x 1440 window's), so that the overshoot of a growing
// dialog shares the raster of its rest size there instead of holding one at three times the layout's.
float textPixelScale(float output, float scale) {
    const float step = textStep(scale);
    return std::min(output * step, std::max(2.0f, step));
}

// The top left corner of a label's w x h text image, placed on its anchor by its alignment.
Vec2 labelCorner(const Label& l, Vec2 anchor, float w, float h) {
    const float x = l.align == TextAlign::Left    ? anchor.x
                    : l.align == TextAlign::Right ? anchor.x - w
                                                  : anchor.x - w / 2;
    const float y = l.verticalAlign == TextVAlign::Top      ? anchor.y
                    : l.verticalAlign == TextVAlign::Bottom ? anchor.y - h
                                                            : anchor.y - h / 2;
    return {x, y};
}

TextRequest labelRequest(const Label& l, float pixelScale) {
    TextRequest request;
    request.text = l.text;
    request.chain = l.font;
    request.pixelSize = std::max(1, static_cast<int>(std::lround(l.fontSize * pixelScale)));
    request.color = l.color;
    request.outlineColor = l.outlineColor;
    request.outlinePixels = l.outlineWidth > 0 && l.outlineColor.a > 0
                                ? std::max(1, static_cast<int>(std::lround(l.outlineWidth * pixelScale)))
                                : 0;
    request.wrapPixels = l.maxWidth > 0 ? static_cast<int>(l.maxWidth * pixelScale) : 0;
    request.wrapFromRightEnd = l.wrapFromRightEnd;
    request.fitPixels = l.fitWidth > 0 ? static_cast<int>(l.fitWidth * pixelScale) : 0;
    request.align = l.align;
    return request;
}

}  // namespace

void SdlRenderer::drawList() {
    auto drawCanvases = [this](bool behindWorld) {
        for (const CanvasLayer& layer : list_.canvases()) {
            if (layer.canvas->behindWorld != behindWorld) {
                continue;
            }
            for (const DrawItem& item : layer.items) {
                setClip(item.clip);
                drawItem(item, nullptr);
            }
            setClip(nullptr);
        }
    };
    drawCanvases(true);
    drawWorld(list_);
    drawCanvases(false);
    text_->endFrame();
    resources_->endFrame();
}

void SdlRenderer::drawScene(Engine& engine, Node* sceneRoot) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    outputScale_ = std::max(
        0.01f, std::min(static_cast<float>(outW) / kLogicalWidth, static_cast<float>(outH) / kLogicalHeight));
    drawCount_ = 0;
    partial_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = nullptr;
    SDL_SetRenderDrawColor(renderer_, byte(clearColor_.r), byte(clearColor_.g), byte(clearColor_.b), 255);
    SDL_RenderClear(renderer_);
    list_.collect(engine.scenes().persistentRoot(), sceneRoot);
    drawList();
}

void SdlRenderer::render(Engine& engine) {
    if (prepareNext_) {
        prepareNext_ = false;
        // Drawn and cleared again before anything is shown: only its rasterised pictures remain.
        if (Scene* preparing = engine.scenes().preparingScene()) {
            markedScene_ = preparing;
            drawScene(engine, &preparing->root());
            redraw_ = true;  // the screen it drew over is drawn whole again
        }
    }
    // The prepared scene has replaced the old one: it is drawn whole, and the pictures neither this
    // frame nor the new scene's start (since the last frame) used were the old scene's and go.
    const std::uint64_t sinceLastFrame = frameMark_;
    const bool sceneShown = markedScene_ && engine.scenes().activeScene() == markedScene_;
    if (sceneShown) {
        markedScene_ = nullptr;
        redraw_ = true;
    }
    // A scene loaded straight away (the loading screen between two scenes) is drawn whole, and what its
    // first frame does not draw belonged to the scenes before it: their pictures go before the next
    // scene is built behind it, rather than once that one is shown. (Texts stay: their budget bounds
    // them, and the next match's dialogs find theirs made.)
    const bool loadedStraight = !sceneShown && engine.scenes().activations() != shownActivation_ &&
                                engine.scenes().activeScene() != nullptr && shownActivation_ != 0;
    shownActivation_ = engine.scenes().activations();
    if (loadedStraight) {
        redraw_ = true;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    list_.collect(engine.scenes().persistentRoot(),
                  engine.scenes().activeScene() ? &engine.scenes().activeScene()->root() : nullptr);
    // Draw only what differs from the picture on show, and a window in the background rarely.
    const double now = engine.clock().realTime();
    const FrameSignature::Parts signature = FrameSignature::of(
        list_, outW, outH,
        (Uint32{byte(clearColor_.r)} << 16) | (Uint32{byte(clearColor_.g)} << 8) | byte(clearColor_.b),
        engine.ambientTargets());
    const bool changed = redraw_ || signature.whole != lastSignature_;
    const bool throttled = !engine.input().focused() && options_.unfocusedFramesPerSecond > 0 &&
                           lastPresentTime_ >= 0 &&
                           now - lastPresentTime_ < 1 / options_.unfocusedFramesPerSecond;
    // Only ambient motion moved (a breathing button), with no input and nothing on its way: it looks
    // the same at a lower rate. Three quarters of the period, so that frames come at that rate even
    // when the loop is paced at it itself.
    const bool ambientOnly = changed && !redraw_ && signature.still == lastStillSignature_ &&
                             !engine.input().activeThisFrame() && !engine.tweens().finiteRunning();
    const bool ambientWait = ambientOnly && options_.ambientFramesPerSecond > 0 && lastPresentTime_ >= 0 &&
                             now - lastPresentTime_ < 0.75 / options_.ambientFramesPerSecond;
    if (!changed || (throttled && !redraw_) || ambientWait) {
        ++unchanged_;
        frameMark_ = resources_->useMark();
        return;
    }
    const bool whole = redraw_;  // the window system lost the picture
    redraw_ = false;
    lastSignature_ = signature.whole;
    lastStillSignature_ = signature.still;
    lastPresentTime_ = now;
    ++presented_;
    ambient_ += ambientOnly ? 1 : 0;

    outputScale_ = std::max(
        0.01f, std::min(static_cast<float>(outW) / kLogicalWidth, static_cast<float>(outH) / kLogicalHeight));
    drawCount_ = 0;
    partial_ = findDamage(outW, outH) && !whole;
    currentClip_ = nullptr;
    SDL_SetRenderDrawColor(renderer_, byte(clearColor_.r), byte(clearColor_.g), byte(clearColor_.b), 255);
    if (partial_) {
        // Only the changed part: everything is drawn clipped to it, over the clear colour.
        SDL_RenderSetClipRect(renderer_, &damage_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &damage_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    drawList();
    if (sceneShown) {
        // What the new scene made ready while it was built (its dialogs) is the new scene's too.
        for (const PreparedPicture& p : preparedForScene_) {
            resources_->keepPrepared(p.picture, p.width, p.height);
        }
        preparedForScene_.clear();
        resources_->releaseUsedBefore(sinceLastFrame);
    }
    if (loadedStraight && engine.scenes().preparingScene() == nullptr) {
        resources_->releaseUsedBefore(sinceLastFrame);
    }
    frameMark_ = resources_->useMark();

    if (keepLastFrame_ && !options_.offscreen) {
        if (!lastFrame_ || lastFrame_->w != outW || lastFrame_->h != outH) {
            if (lastFrame_) {
                SDL_FreeSurface(lastFrame_);
            }
            lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        if (lastFrame_) {
            SDL_RenderSetViewport(renderer_, nullptr);
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                 lastFrame_->pitch);
        }
    }
    if (partial_ && window_ != nullptr) {
        // Software drawing in a window: only the changed part goes to the window system.
        SDL_RenderFlush(renderer_);
        const SDL_Rect out = outputRect(damage_, outW, outH);
        SDL_UpdateWindowSurfaceRects(window_, &out, 1);
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (presented_ == 1) {
        Log::info("first frame shown ", SDL_GetTicks64(), " ms after the start");
    }
}

void SdlRenderer::drawWorld(const DrawList& list) {
    for (Camera* camera : list.cameras()) {
        if (camera->clearBackground) {
            const Color& b = camera->backgroundColor;
            // Opaque fills skip blending (the software renderer would blend every pixel).
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, byte(b.r), byte(b.g), byte(b.b), 255);
            SDL_RenderFillRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        for (const DrawItem& item : list.worldItemsFor(*camera)) {
            drawItem(item, camera);
        }
    }
}

SDL_Rect SdlRenderer::outputRect(const SDL_Rect& logical, int outW, int outH) const {
    // The logical screen is letterboxed: scaled by the output scale and centred.
    const float offX = (static_cast<float>(outW) - kLogicalWidth * outputScale_) / 2;
    const float offY = (static_cast<float>(outH) - kLogicalHeight * outputScale_) / 2;
    const int x0 = static_cast<int>(std::floor(offX + static_cast<float>(logical.x) * outputScale_));
    const int y0 = static_cast<int>(std::floor(offY + static_cast<float>(logical.y) * outputScale_));
    const int x1 =
        static_cast<int>(std::ceil(offX + static_cast<float>(logical.x + logical.w) * outputScale_));
    const int y1 =
        static_cast<int>(std::ceil(offY + static_cast<float>(logical.y + logical.h) * outputScale_));
    return {std::max(0, x0), std::max(0, y0), std::min(outW, x1) - std::max(0, x0),
            std::min(outH, y1) - std::max(0, y0)};
}

SDL_FRect SdlRenderer::wholePixelFill(const SDL_FRect& logical) const {
    const float s = outputScale_;
    const float x0 = std::round(logical.x * s), x1 = std::round((logical.x + logical.w) * s);
    const float y0 = std::round(logical.y * s), y1 = std::round((logical.y + logical.h) * s);
    // Half a pixel in: the cut-down values are then the rounded edges whatever the float error.
    return {(x0 + 0.5f) / s, (y0 + 0.5f) / s, (x1 - x0 + 0.5f) / s, (y1 - y0 + 0.5f) / s};
}

bool SdlRenderer::findDamage(int outW, int outH) {
    std::unordered_map<const void*, Shown> now;
    now.reserve(shown_.size() + 16);
    auto note = [&](const DrawItem& item, const Camera* camera) {
        const void* key = keyOf(item);
        const SDL_FRect b = bounds(item, camera);
        const Shown s{FrameSignature::ofItem(item), b.x, b.y, b.x + b.w, b.y + b.h};
        auto [it, fresh] = now.emplace(key, s);
        if (!fresh) {  // one item seen by two cameras
            Shown& o = it->second;
            o.hash = o.hash * 31 + s.hash;
            o.x0 = std::min(o.x0, s.x0), o.y0 = std::min(o.y0, s.y0);
            o.x1 = std::max(o.x1, s.x1), o.y1 = std::max(o.y1, s.y1);
        }
    };
    for (const Camera* camera : list_.cameras()) {
        for (const DrawItem& item : list_.worldItemsFor(*camera)) {
            note(item, camera);
        }
    }
    for (const CanvasLayer& layer : list_.canvases()) {
        for (const DrawItem& item : layer.items) {
            note(item, nullptr);
        }
    }
    float x0 = kLogicalWidth, y0 = kLogicalHeight, x1 = 0, y1 = 0;
    auto add = [&](const Shown& s) {
        x0 = std::min(x0, s.x0), y0 = std::min(y0, s.y0), x1 = std::max(x1, s.x1), y1 = std::max(y1, s.y1);
    };
    for (const auto& [key, s] : now) {
        auto old = shown_.find(key);
        if (old == shown_.end()) {
            add(s);
        } else if (old->second.hash != s.hash || old->second.x0 != s.x0 || old->second.y0 != s.y0 ||
                   old->second.x1 != s.x1 || old->second.y1 != s.y1) {
            add(s);
            add(old->second);
        }
    }
    for (const auto& [key, s] : shown_) {
        if (!now.count(key)) {
            add(s);
        }
    }
    const bool sameOutput = outW == shownW_ && outH == shownH_;
    shown_ = std::move(now);
    shownW_ = outW, shownH_ = outH;
    // A window keeps its picture between frames only with software drawing; a large change is drawn
    // whole (clipping many copies costs more than it saves).
    constexpr float kMargin = 2;
    x0 = std::max(0.0f, std::floor(x0 - kMargin)), y0 = std::max(0.0f, std::floor(y0 - kMargin));
    x1 = std::min<float>(kLogicalWidth, std::ceil(x1 + kMargin)),
    y1 = std::min<float>(kLogicalHeight, std::ceil(y1 + kMargin));
    if (!software_ || !sameOutput || presented_ <= 1 || x1 <= x0 || y1 <= y0 ||
        (x1 - x0) * (y1 - y0) > 0.6f * kLogicalWidth * kLogicalHeight) {
        return false;
    }
    damage_ = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
               static_cast<int>(y1 - y0)};
    return true;
}

SDL_FRect SdlRenderer::bounds(const DrawItem& item, const Camera* camera) {
    if (item.sprite) {
        const ScreenRect r = spriteRect(item, camera);
        const Sprite& s = *item.sprite;
        const Vec2 pivot{r.flipX ? 1 - s.pivot.x : s.pivot.x, r.flipY ? 1 - s.pivot.y : s.pivot.y};
        float minX = r.anchor.x, maxX = r.anchor.x, minY = r.anchor.y, maxY = r.anchor.y;
        for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
            const SDL_FPoint p = corner(r, pivot, u, v);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    if (item.label) {
        const Label& l = *item.label;
        const float scale = std::abs(item.node->worldScale().x);
        if (l.text.empty() || scale < 0.01f) {
            return {0, 0, 0, 0};
        }
        const float pixelScale = textPixelScale(outputScale_, scale);
        const TextImage& image = text_->image(labelRequest(l, pixelScale));
        const float w = image.width / pixelScale * scale, h = image.height / pixelScale * scale;
        const Vec3 p = item.node->worldPosition();
        const Vec2 anchor = camera ? camera->worldToScreen(p) : Vec2{p.x, p.y};
        const auto [x, y] = labelCorner(l, anchor, w, h);
        // A turned label: its rectangle's circle around the anchor.
        if (item.node->worldEulerAngles().z != 0) {
            const float reach = std::hypot(w, h);
            return {anchor.x - reach, anchor.y - reach, 2 * reach, 2 * reach};
        }
        return {x, y, w, h};
    }
    const ParticleSystem& ps = *item.particles;
    const float unit = camera ? camera->pixelsPerUnit : 1;
    float minX = kLogicalWidth, minY = kLogicalHeight, maxX = 0, maxY = 0;
    for (const Particle& p : ps.particles()) {
        const Vec2 at = camera ? camera->worldToScreen(p.position) : Vec2{p.position.x, p.position.y};
        const float half = ps.sizeOf(p) * unit / 2 + 1;
        minX = std::min(minX, at.x - half), maxX = std::max(maxX, at.x + half);
        minY = std::min(minY, at.y - half), maxY = std::max(maxY, at.y + half);
    }
    return maxX > minX ? SDL_FRect{minX, minY, maxX - minX, maxY - minY} : SDL_FRect{0, 0, 0, 0};
}

void SdlRenderer::setClip(const Panel* clip) {
    if (clip == currentClip_) {
        return;
    }
    currentClip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, partial_ ? &damage_ : nullptr);
        return;
    }
    const Vec3 p = clip->node().worldPosition();
    const Vec3 s = clip->node().worldScale();
    const float w = clip->clipSize.x * s.x, h = clip->clipSize.y * s.y;
    SDL_Rect r{static_cast<int>(std::floor(p.x - clip->clipPivot.x * w)),
               static_cast<int>(std::floor(p.y - clip->clipPivot.y * h)), static_cast<int>(std::ceil(w)),
               static_cast<int>(std::ceil(h))};
    if (partial_ && !SDL_IntersectRect(&r, &damage_, &r)) {
        r = {0, 0, 0, 0};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::outsideDamage(const DrawItem& item) const {
    // The item's screen rectangle as found for this frame (over both cameras when two see it), with the
    // same margin as the changed part; an item wholly outside it would draw only clipped-away pixels.
    auto it = shown_.find(keyOf(item));
    if (it == shown_.end()) {
        return false;
    }
    constexpr float kMargin = 2;
    const Shown& b = it->second;
    return b.x1 + kMargin < static_cast<float>(damage_.x) || b.y1 + kMargin < static_cast<float>(damage_.y) ||
           b.x0 - kMargin > static_cast<float>(damage_.x + damage_.w) ||
           b.y0 - kMargin > static_cast<float>(damage_.y + damage_.h);
}

void SdlRenderer::drawItem(const DrawItem& item, const Camera* camera) {
    if (partial_ && outsideDamage(item)) {
        return;
    }
    if (item.sprite) {
        drawSprite(item, camera);
    } else if (item.label) {
        drawLabel(item, camera);
    } else if (item.particles) {
        drawParticles(item, camera);
    }
}

void SdlRenderer::drawSprite(const DrawItem& item, const Camera* camera) {
    const Sprite& s = *item.sprite;
    const float alpha = s.color.a * item.alpha;
    if (alpha <= 0.002f) {
        return;
    }
    const ScreenRect r = spriteRect(item, camera);
    if (r.width < 0.01f || r.height < 0.01f) {
        return;
    }
    // A mirrored picture turns about its own pivot, as a negative scale mirrors the node's space: the
    // pivot moves to the mirrored side of the rectangle (a soldier's hand stays at its wrist).
    const Vec2 pivot{r.flipX ? 1 - s.pivot.x : s.pivot.x, r.flipY ? 1 - s.pivot.y : s.pivot.y};
    if (offScreen(r, pivot)) {
        return;
    }
    const auto* fill = dynamic_cast<const FillSprite*>(&s);
    const float amount = fill ? std::clamp(fill->fillAmount, 0.0f, 1.0f) : 1;
    if (amount <= 0) {
        return;
    }
    SDL_Texture* texture = nullptr;
    int texW = 1, texH = 1;
    bool opaque = false;
    if (!s.picture.empty()) {
        const Picture& pic =
            resources_->picture(s.picture, static_cast<int>(std::lround(r.width * outputScale_)),
                                static_cast<int>(std::lround(r.height * outputScale_)));
        if (pic.empty()) {
            return;  // a missing picture draws nothing (the store has warned)
        }
        texture = pic.texture;
        texW = pic.width;
        texH = pic.height;
        // A fully opaque picture drawn at full alpha blends to its own pixels: copying it without
        // blending gives the same screen and saves the software renderer's per-pixel blend.
        opaque = pic.opaque && byte(alpha) == 255;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, byte(s.color.r), byte(s.color.g), byte(s.color.b));
        SDL_SetTextureAlphaMod(texture, byte(alpha));
    }
    // Copies take the tint from the texture's colour mod; geometry takes it from its vertices.
    const SDL_Color color = texture ? SDL_Color{255, 255, 255, 255} : sdlColor(s.color, item.alpha);
    const SDL_Color vertexColor = sdlColor(s.color, item.alpha);
    ++drawCount_;

    if (fill && fill->fillMethod == FillMethod::Radial360 && amount < 1) {
        // A fan from the centre, clockwise from the top (anticlockwise when filling from the end), each
        // point on the rectangle's edge; 7.5 degree steps meet the corners exactly.
        std::vector<SDL_Vertex> verts;
        auto vertex = [&](float u, float v) {
            SDL_Vertex out;
            out.position = corner(r, pivot, u, v);
            out.color = vertexColor;
            out.tex_coord = {r.flipX ? 1 - u : u, r.flipY ? 1 - v : v};
            return out;
        };
        auto edge = [&](float degrees) {
            const float a = degrees * std::numbers::pi_v<float> / 180;
            float dx = std::sin(a), dy = -std::cos(a);
            if (fill->fillFromEnd) {
                dx = -dx;
            }
            const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
            return vertex(0.5f + dx * t, 0.5f + dy * t);
        };
        const SDL_Vertex centre = vertex(0.5f, 0.5f);
        const float end = amount * 360;
        SDL_Vertex previous = edge(0);
        for (float a = 7.5f; a < end + 7.5f; a += 7.5f) {
            SDL_Vertex next = edge(std::min(a, end));
            verts.push_back(centre);
            verts.push_back(previous);
            verts.push_back(next);
            previous = next;
        }
        SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        return;
    }

    // The drawn part of the rectangle in 0..1 of its width and height.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (fill && amount < 1) {
        if (fill->fillMethod == FillMethod::Horizontal) {
            (fill->fillFromEnd ? u0 : u1) = fill->fillFromEnd ? 1 - amount : amount;
        } else if (fill->fillMethod == FillMethod::Vertical) {
            // Bars grow up from the bottom, or down from the top when filling from the end.
            (fill->fillFromEnd ? v1 : v0) = fill->fillFromEnd ? amount : 1 - amount;
        }
    }
    if (!texture && r.angle == 0) {
        const SDL_FPoint tl = corner(r, pivot, u0, v0);
        SDL_FRect dst{tl.x, tl.y, (u1 - u0) * r.width, (v1 - v0) * r.height};
        if (software_) {
            dst = wholePixelFill(dst);
        }
        SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    if (!texture) {
        SDL_Vertex v[4];
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = corner(r, pivot, uv[i][0], uv[i][1]);
            v[i].color = color;
            v[i].tex_coord = {0, 0};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
        return;
    }
    // Texture space follows mirroring: a mirrored bar still fills from its visible left.
    const float su0 = r.flipX ? 1 - u1 : u0, su1 = r.flipX ? 1 - u0 : u1;
    const float sv0 = r.flipY ? 1 - v1 : v0, sv1 = r.flipY ? 1 - v0 : v1;
    SDL_Rect src{static_cast<int>(std::lround(su0 * texW)), static_cast<int>(std::lround(sv0 * texH)),
                 std::max(1, static_cast<int>(std::lround((su1 - su0) * texW))),
                 std::max(1, static_cast<int>(std::lround((sv1 - sv0) * texH)))};
    const float left = r.anchor.x - pivot.x * r.width, top = r.anchor.y - pivot.y * r.height;
    SDL_FRect dst{left + u0 * r.width, top + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height};
    // A picture rasterised at its drawn size lands on whole pixels, so it is copied without scaling.
    if (r.angle == 0 && std::abs(src.w - dst.w * outputScale_) < 1 &&
        std::abs(src.h - dst.h * outputScale_) < 1) {
        dst = {std::round(dst.x * outputScale_) / outputScale_,
               std::round(dst.y * outputScale_) / outputScale_, src.w / outputScale_, src.h / outputScale_};
    }
    const SDL_FPoint centre{pivot.x * r.width - u0 * r.width, pivot.y * r.height - v0 * r.height};
    const int flip = (r.flipX ? SDL_FLIP_HORIZONTAL : 0) | (r.flipY ? SDL_FLIP_VERTICAL : 0);
    // The software renderer turns every "Ex" copy into a rotated temporary surface: a plain copy is far
    // cheaper when nothing turns or mirrors.
    if (r.angle == 0 && flip == 0) {
        if (opaque) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        if (software_) {
            cropScaledCopyToScreen(src, dst);
            const bool white = s.color.r >= 1 && s.color.g >= 1 && s.color.b >= 1;
            if (!(opaque && white)) {
                copyInBands(texture, src, dst);
                return;
            }
        }
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    if (software_) {
        // Turned or mirrored: two textured triangles, which need none of the temporary surface the
        // software renderer makes for a rotated copy. SDL draws two that make an upright rectangle (a
        // mirrored picture) as such a copy all the same, and that copy adds the letterbox offset before
        // it scales: a window that is not 16:9 would see it off by the offset times (1 - scale). So the
        // triangles go in output pixels with SDL's scale at 1 for this call, which every path places
        // alike (the viewport and the clip are kept in output pixels).
        float scaleX = 1, scaleY = 1;
        SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
        SDL_Vertex v[4];
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) {
            if (r.angle == 0) {
                // Whole pixels where the plain copy puts them (SDL's copy would cut them down).
                const float x = i == 0 || i == 3 ? dst.x : dst.x + dst.w, y = i < 2 ? dst.y : dst.y + dst.h;
                v[i].position = {std::round(x * scaleX), std::round(y * scaleY)};
            } else {
                const SDL_FPoint p = corner(r, pivot, uv[i][0], uv[i][1]);
                v[i].position = {p.x * scaleX, p.y * scaleY};
            }
            v[i].color = vertexColor;
            const float u = uv[i][0], w = uv[i][1];
            v[i].tex_coord = {r.flipX ? 1 - u : u, r.flipY ? 1 - w : w};
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
        SDL_RenderSetScale(renderer_, scaleX, scaleY);
        return;
    }
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, r.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

// The software renderer copies a scaled picture that reaches past the screen through a temporary surface
// of the whole drawn size (16 MB for an arena background at 2560 x 1440, on every frame that draws it):
// the copy is cut to the screen first, the picture's part to whole pixels (within one of its pixels of
// the exact part, invisible in a picture drawn larger than it was rasterised).
void SdlRenderer::cropScaledCopyToScreen(SDL_Rect& src, SDL_FRect& dst) const {
    const bool scaled =
        std::abs(src.w - dst.w * outputScale_) >= 1 || std::abs(src.h - dst.h * outputScale_) >= 1;
    const float left = std::max(dst.x, 0.0f), top = std::max(dst.y, 0.0f);
    const float right = std::min(dst.x + dst.w, static_cast<float>(kLogicalWidth));
    const float bottom = std::min(dst.y + dst.h, static_cast<float>(kLogicalHeight));
    if (!scaled || right <= left || bottom <= top ||
        (left == dst.x && top == dst.y && right == dst.x + dst.w && bottom == dst.y + dst.h)) {
        return;
    }
    const float perX = src.w / dst.w, perY = src.h / dst.h;  // picture pixels per logical pixel
    const int x0 = src.x + static_cast<int>(std::floor((left - dst.x) * perX));
    const int y0 = src.y + static_cast<int>(std::floor((top - dst.y) * perY));
    const int x1 = src.x + static_cast<int>(std::ceil((right - dst.x) * perX));
    const int y1 = src.y + static_cast<int>(std::ceil((bottom - dst.y) * perY));
    src = {x0, y0, std::max(1, std::min(x1, src.x + src.w) - x0),
           std::max(1, std::min(y1, src.y + src.h) - y0)};
    dst = {left, top, right - left, bottom - top};
}

// The software renderer scales a blended or tinted picture into a temporary surface of its whole drawn
// size and blends that (8 MB for a dialog panel growing open at 2560 x 1440): a large scaled copy is made
// in bands of whole output rows, each from its own rows of the picture, so the temporary is one band.
void SdlRenderer::copyInBands(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    constexpr float kBandPixels = 128 * 1024;
    const float outWidth = dst.w * outputScale_, outHeight = dst.h * outputScale_;
    const bool scaled = std::abs(src.w - outWidth) >= 1 || std::abs(src.h - outHeight) >= 1;
    const int rows = std::max(16, static_cast<int>(kBandPixels / std::max(outWidth, 1.0f)));
    if (!scaled || outHeight <= 2.0f * static_cast<float>(rows)) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    // The output rows an unbanded copy covers (the renderer truncates each figure).
    const int top = static_cast<int>(dst.y * outputScale_), height = static_cast<int>(outHeight);
    const float perRow = static_cast<float>(src.h) / static_cast<float>(height);  // picture rows per row
    for (int y = 0; y < height; y += rows) {
        const int bandRows = std::min(rows, height - y);
        const int s0 = src.y + static_cast<int>(std::floor(static_cast<float>(y) * perRow));
        const int s1 = src.y + static_cast<int>(std::ceil(static_cast<float>(y + bandRows) * perRow));
        const SDL_Rect part{src.x, s0, src.w, std::max(1, std::min(s1, src.y + src.h) - s0)};
        // A quarter pixel in, so that the renderer's truncation lands on the band's own rows.
        const SDL_FRect to{dst.x, (static_cast<float>(top + y) + 0.25f) / outputScale_, dst.w,
                           (static_cast<float>(bandRows) + 0.25f) / outputScale_};
        SDL_RenderCopyF(renderer_, texture, &part, &to);
    }
}

float SdlRenderer::outputScale() const {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return std::max(
        0.01f, std::min(static_cast<float>(outW) / kLogicalWidth, static_cast<float>(outH) / kLogicalHeight));
}

void SdlRenderer::prepare(const Node& root) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float output = std::max(
        0.01f, std::min(static_cast<float>(outW) / kLogicalWidth, static_cast<float>(outH) / kLogicalHeight));
    const bool forPreparingScene = Engine::current().scenes().preparingScene() != nullptr;
    // Scales relative to the subtree's root: a template is laid out at its own scale 1.
    auto walk = [&](auto& self, const Node& node, Vec3 scale) -> void {
        for (const Sprite* s : node.getComponents<Sprite>()) {
            if (!s->picture.empty()) {
                const int width = static_cast<int>(std::lround(std::abs(s->size.x * scale.x) * output));
                const int height = static_cast<int>(std::lround(std::abs(s->size.y * scale.y) * output));
                resources_->preparePicture(s->picture, width, height);
                if (forPreparingScene) {
                    preparedForScene_.push_back({s->picture, width, height});
                }
            }
        }
        if (const Label* l = node.getComponent<Label>(); l != nullptr && !l->text.empty()) {
            const float step = textStep(std::abs(scale.x));
            text_->keep(labelRequest(*l, textPixelScale(output, step)));
            // the overshoot of a growing dialog
            text_->keep(labelRequest(*l, textPixelScale(output, step * 1.5f)));
        }
        for (size_t i = 0; i < node.childCount(); ++i) {
            const Node& child = node.child(i);
            const Vec3 local = child.localScale();
            self(self, child, {scale.x * local.x, scale.y * local.y, scale.z * local.z});
        }
    };
    walk(walk, root, {1, 1, 1});
}

void SdlRenderer::drawLabel(const DrawItem& item, const Camera* camera) {
    const Label& l = *item.label;
    const float alpha = l.color.a * item.alpha;
    if (l.text.empty() || alpha <= 0.002f) {
        return;
    }
    const Vec3 p = item.node->worldPosition();
    const float scale = std::abs(item.node->worldScale().x);
    if (scale < 0.01f) {
        return;
    }
    const float pixelScale = textPixelScale(outputScale_, scale);
    const TextImage& image = text_->image(labelRequest(l, pixelScale));
    if (image.empty()) {
        return;
    }
    const float w = image.width / pixelScale * scale, h = image.height / pixelScale * scale;
    const Vec2 anchor = camera ? camera->worldToScreen(p) : Vec2{p.x, p.y};
    const auto [x, y] = labelCorner(l, anchor, w, h);
    SDL_SetTextureColorMod(image.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(image.texture, byte(alpha));
    SDL_FRect dst{x, y, w, h};
    const float angle = -item.node->worldEulerAngles().z;
    if (angle == 0) {
        SDL_RenderCopyF(renderer_, image.texture, nullptr, &dst);
    } else {
        const SDL_FPoint centre{anchor.x - x, anchor.y - y};
        SDL_RenderCopyExF(renderer_, image.texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
    }
    ++drawCount_;
}

void SdlRenderer::drawParticles(const DrawItem& item, const Camera* camera) {
    const ParticleSystem& ps = *item.particles;
    if (ps.particles().empty()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    const float unit = camera ? camera->pixelsPerUnit : 1;
    if (!ps.picture.empty()) {
        const int px = static_cast<int>(std::ceil(std::max(ps.startSize, ps.endSize) * unit * outputScale_));
        const Picture& pic = resources_->picture(ps.picture, px, px);
        texture = pic.texture;
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // a sprite may have copied it opaque
        }
    }
    if (!texture) {
        texture = dotTexture();
    }
    if (!texture) {
        return;
    }
    for (const Particle& p : ps.particles()) {
        if (camera && camera->isClipped(p.position)) {
            continue;
        }
        const Color c = ps.colorOf(p);
        const float a = c.a * item.alpha;
        const float size = ps.sizeOf(p) * unit;
        if (a <= 0.002f || size < 0.2f) {
            continue;
        }
        const Vec2 at = camera ? camera->worldToScreen(p.position) : Vec2{p.position.x, p.position.y};
        SDL_SetTextureColorMod(texture, byte(c.r), byte(c.g), byte(c.b));
        SDL_SetTextureAlphaMod(texture, byte(a));
        SDL_FRect dst{at.x - size / 2, at.y - size / 2, size, size};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        ++drawCount_;
    }
}

SDL_Surface* SdlRenderer::capture() {
    if (options_.offscreen) {
        return surface_ ? SDL_DuplicateSurface(surface_) : nullptr;
    }
    return lastFrame_ ? SDL_DuplicateSurface(lastFrame_) : nullptr;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    SDL_Surface* frame = capture();
    if (!frame) {
        Log::warning("no frame to save as ", path);
        return false;
    }
    const bool ok = IMG_SavePNG(frame, path.c_str()) == 0;
    if (!ok) {
        Log::warning("screenshot ", path, " not saved: ", IMG_GetError());
    }
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace eng
