// The SDL2 backend: a resizable window (or an offscreen surface for tests) showing the logical
// 1280 x 720 screen letterboxed, drawing the battlefield through its cameras and the canvases over it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/device/ResourceStore.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

struct DrawItem;
class Camera;

struct SdlRendererOptions {
    bool offscreen = false;  // draw into a surface with the software renderer (no window)
    int width = 1280;        // window or surface size in pixels
    int height = 720;
    bool vsync = true;
    bool software = false;  // skip the hardware renderer
    std::string title = "Dots & Castles";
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
    TextRenderer& text() { return *text_; }

    void toggleFullscreen();
    // The graphics device lost its textures (Android leaving the background, a driver reset): every
    // cached picture and text is made again when next drawn.
    void onDeviceReset();
    bool fullscreen() const { return fullscreen_; }
    bool offscreen() const { return options_.offscreen; }
    bool software() const { return software_; }
    // Colour of the letterbox bars and of the screen where no camera clears.
    void setClearColor(Color color) { clearColor_ = color; }

    // A copy of the last frame at output size (the caller frees it with SDL_FreeSurface); nullptr in a
    // window unless keepLastFrame(true) was set before that frame (reading back costs time).
    SDL_Surface* capture();
    void keepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // Saves the last frame as PNG; false (with a warning) on failure.
    bool saveScreenshot(const std::string& path);
    // A window pixel as a logical screen point.
    Vec2 windowToLogical(Vec2 windowPixel) const;
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int lastDrawCount() const { return drawCount_; }

private:
    void setWindowIcon();
    void drawWorld(const DrawList& list);
    // Clears the target and draws the persistent nodes and `sceneRoot` (canvases, world, canvases).
    void drawScene(Engine& engine, Node* sceneRoot);
    bool prepareNext_ = false;
    void drawItem(const DrawItem& item, const Camera* camera);
    void drawSprite(const DrawItem& item, const Camera* camera);
    void drawLabel(const DrawItem& item, const Camera* camera);
    void drawParticles(const DrawItem& item, const Camera* camera);
    void setClip(const Panel* clip);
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
    bool software_ = false;
    bool keepLastFrame_ = false;
    bool videoInit_ = false;
    int drawCount_ = 0;
};

}  // namespace eng
