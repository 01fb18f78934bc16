// The SDL2 backend: a resizable window (or an offscreen surface for tests) showing the logical
// 1280 x 720 screen letterboxed, drawing the battlefield through its cameras and the canvases over it.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Color.h"
#include "platform/device/ResourceStore.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

struct DrawItem;
class Camera;
class Scene;

struct SdlRendererOptions {
    bool offscreen = false;  // draw into a surface with the software renderer (no window)
    int width = 1280;        // window or surface size in pixels
    int height = 720;
    bool vsync = true;
    bool software = false;  // skip the hardware renderer
    std::string title = "Dots & Castles";
    // A window without focus is drawn at most this often (frames per second); 0 for no limit.
    double unfocusedFramesPerSecond = 10;
    // A frame whose only change is ambient motion (Engine::ambientTargets) is drawn at most this
    // often (frames per second); 0 for no limit. Input or anything else that moves draws every frame.
    double ambientFramesPerSecond = 30;
    // Where the window opens (fitted to the displays there are); none: `width` x `height` centred.
    std::optional<WindowPlacement> placement;
};

class SdlRenderer : public Renderer {
public:
    // Throws std::runtime_error with SDL's reason when neither renderer can be created.
    explicit SdlRenderer(SdlRendererOptions options = {});
    ~SdlRenderer() override;

    void render(Engine& engine) override;
    void prepare() override { prepareNext_ = true; }
    bool drawsPixels() const override { return true; }
    ResourceStore& resources() override { return *resources_; }
    float outputScale() const override;
    void prepare(const Node& root) override;
    TextRenderer& text() { return *text_; }

    bool canSwitchFullscreen() const override;
    void toggleFullscreen() override;
    // The window's placement now; in full screen (or maximised) its size and place are those it goes
    // back to. The default placement for an offscreen renderer.
    WindowPlacement placement();
    // Moves and sizes the window as `wanted` fitted to the displays there are, in or out of full screen.
    void applyPlacement(const WindowPlacement& wanted);
    // The usable area of every display, in SDL's display order; empty without video.
    static std::vector<DisplayArea> displays();
    // The graphics device lost its textures (Android leaving the background, a driver reset): every
    // cached picture and text is made again when next drawn.
    void onDeviceReset();
    bool fullscreen() const override { return fullscreen_; }
    bool offscreen() const { return options_.offscreen; }
    bool software() const { return software_; }
    // Colour of the letterbox bars and of the screen where no camera clears.
    void setClearColor(Color color) { clearColor_ = color; }

    // A copy of the last frame at output size (the caller frees it with SDL_FreeSurface); nullptr in a
    // window unless keepLastFrame(true) was set before that frame (reading back costs time).
    SDL_Surface* capture();
    void keepLastFrame(bool keep) {
        keepLastFrame_ = keep;
        redraw_ = redraw_ || keep;  // the next frame is read back even if it shows nothing new
    }
    // Saves the last frame as PNG; false (with a warning) on failure.
    bool saveScreenshot(const std::string& path);
    // A window pixel as a logical screen point.
    Vec2 windowToLogical(Vec2 windowPixel) const;
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int lastDrawCount() const { return drawCount_; }
    // True when the last frame drawn redrew only the part of the screen that changed.
    bool lastFramePartial() const { return partial_; }

    // A frame that would show the same picture as the last one presented is neither drawn nor
    // presented: the counts of frames presented and of frames left out.
    unsigned long presentedFrames() const { return presented_; }
    unsigned long unchangedFrames() const { return unchanged_; }
    // Of the frames presented, those whose only change was ambient motion: a loop may pace them as
    // it paces a still screen.
    unsigned long ambientFrames() const { return ambient_; }
    // The next frame is drawn whatever it shows (the window system lost the picture).
    void requestRedraw() { redraw_ = true; }
    // The window was moved, sized, shown, hidden, switched or lost its picture: it is drawn again, and
    // the count of such events grows (so that its placement is read only after one).
    void windowChanged() {
        redraw_ = true;
        ++windowEvents_;
    }
    unsigned long windowEvents() const { return windowEvents_; }
    // A display was added, removed or changed its size: a window that covers one follows it.
    void displayChanged();

private:
    void openWindow();  // throws std::runtime_error with SDL's reason
    void setFullscreen(bool on);
    bool fullscreenNow() const;
    void coverDisplay();  // full screen without a window manager: the window sized and placed over it
    void applyWindowed(const WindowPlacement& fitted);  // size and place out of full screen
    // Size and place now of a window that is neither full screen, maximised nor minimised.
    WindowPlacement windowedPlacementNow() const;
    void setWindowIcon();
    void drawWorld(const DrawList& list);
    // Clears the target and draws the persistent nodes and `sceneRoot` (canvases, world, canvases).
    void drawScene(Engine& engine, Node* sceneRoot);  // the whole list of a scene, nothing presented
    void drawList();                                  // list_ as it was collected
    bool prepareNext_ = false;
    // The scene drawn unseen by prepare(): on the frame it is first shown, the pictures not used since
    // the frame before (`frameMark_`, the picture mark at its end) belong to the scene that went.
    const Scene* markedScene_ = nullptr;
    unsigned long shownActivation_ = 0;  // the scene manager's count of activations at the last frame
    std::uint64_t frameMark_ = 0;
    // Pictures prepare(root) made ready while a scene was being built behind the loading screen: kept
    // with that scene when it is shown, though its first frame does not draw them.
    struct PreparedPicture {
        std::string picture;
        int width = 0, height = 0;
    };
    std::vector<PreparedPicture> preparedForScene_;
    void drawItem(const DrawItem& item, const Camera* camera);
    void drawSprite(const DrawItem& item, const Camera* camera);
    void drawLabel(const DrawItem& item, const Camera* camera);
    void drawParticles(const DrawItem& item, const Camera* camera);
    void setClip(const Panel* clip);
    void cropScaledCopyToScreen(SDL_Rect& src, SDL_FRect& dst) const;
    void copyInBands(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    // The part of the screen (logical pixels) whose items changed since the last frame shown; false
    // when the whole screen is drawn again.
    bool findDamage(int outW, int outH);
    SDL_FRect bounds(const DrawItem& item, const Camera* camera);
    // True on a partial frame for an item that lies wholly outside the changed part.
    bool outsideDamage(const DrawItem& item) const;
    static const void* keyOf(const DrawItem& item) {
        return item.sprite  ? static_cast<const void*>(item.sprite)
               : item.label ? static_cast<const void*>(item.label)
                            : static_cast<const void*>(item.particles);
    }
    SDL_Rect outputRect(const SDL_Rect& logical, int outW, int outH) const;  // logical to output pixels
    // A colour fill (logical pixels) moved so that the software renderer, which cuts the scaled left edge
    // and the scaled width down to whole pixels each on its own, fills exactly the output pixels between
    // its rounded edges: two fills that share an edge then meet without a gap.
    SDL_FRect wholePixelFill(const SDL_FRect& logical) const;
    SDL_Texture* dotTexture();

    SdlRendererOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;    // offscreen target
    SDL_Surface* lastFrame_ = nullptr;  // window mode: read back when a capture is asked for
    SDL_Texture* dot_ = nullptr;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<TextRenderer> text_;
    DrawList list_;
    Color clearColor_ = Color::black();
    const Panel* currentClip_ = nullptr;
    float outputScale_ = 1;
    bool fullscreen_ = false;
    bool coversDisplay_ = false;  // full screen made by sizing the window (no window manager)
    WindowPlacement windowed_;    // the last size and place out of full screen
    unsigned long windowEvents_ = 0;
    bool software_ = false;
    bool keepLastFrame_ = false;
    bool videoInit_ = false;
    int drawCount_ = 0;
    std::uint64_t lastSignature_ = 0, lastStillSignature_ = 0;
    // What each drawn item looked like and covered on the frame shown (software drawing keeps the
    // picture between frames, so only the changed part is drawn again).
    struct Shown {
        std::uint64_t hash;
        float x0, y0, x1, y1;
    };
    std::unordered_map<const void*, Shown> shown_;
    int shownW_ = 0, shownH_ = 0;
    bool partial_ = false;
    SDL_Rect damage_{0, 0, 0, 0};
    double lastPresentTime_ = -1;  // real time of the engine's clock, seconds
    unsigned long presented_ = 0, unchanged_ = 0, ambient_ = 0;
    bool redraw_ = true;
};

}  // namespace eng
