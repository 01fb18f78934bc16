// The offscreen test scene helper.
#include "OffscreenScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Camera.h"

namespace dc::test {

// Runs a scene with an offscreen renderer and keeps a copy of the last frame for pixel checks. The
// engine takes ownership of the renderer, while renderer_ stays behind as a plain pointer for art
// and captures. Warnings arrive through a log sink from construction on; draw() replaces the
// stored frame, which pixel() and countBright() then read.
OffscreenScene::OffscreenScene(int width, int height) {
    auto renderer = std::make_unique<eng::SdlRenderer>(
        eng::SdlRendererOptions{.offscreen = true, .width = width, .height = height});
    renderer_ = renderer.get();
    harness_.engine().setRenderer(std::move(renderer));
    artFolder_ = harness_.dataFolder() + "/art/";
    std::filesystem::create_directories(artFolder_);
    renderer_->resources().setArtFolder(artFolder_);
    sink_ = eng::Log::addSink([this](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning) {
            warnings_.push_back(line);
        }
    });
}

OffscreenScene::~OffscreenScene() {
    // The sink's lambda captures this, so it must be gone before the members it writes to are.
    eng::Log::removeSink(sink_);
    if (frame_) {
        SDL_FreeSurface(frame_);
    }
}

void OffscreenScene::writeArt(const std::string& relative, const std::string& content) {
    const std::filesystem::path path = artFolder_ + relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // renderer next reads it.
    std::ofstream(path, std::ios::binary) << content;
}

void OffscreenScene::draw() {
    harness_.advanceFrames(1);
    if (frame_) {
        SDL_FreeSurface(frame_);
    }
    SDL_Surface* captured = renderer_->capture();
    // Converting to a fixed 32-bit format is what lets pixel() read Uint32 values whatever format
    // the capture has.
    frame_ = SDL_ConvertSurfaceFormat(captured, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(captured);
}

Rgba OffscreenScene::pixel(int x, int y) const {
    if (!frame_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) {
        // Before the first draw and outside the frame the channels are -1, which no real pixel can
        // have and which countBright() leaves out at thresholds of 0 or more.
        return {-1, -1, -1, -1};
    }
    // The pitch is in bytes and may include padding, so the row step is pitch / 4, not the width.
    const Uint32 p = static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, frame_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

int OffscreenScene::countBright(int x, int y, int w, int h, int threshold) const {
    int n = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const Rgba p = pixel(i, j);
            n += std::max({p.r, p.g, p.b}) >= threshold ? 1 : 0;
        }
    }
    return n;
}

int OffscreenScene::warningsContaining(const std::string& text) const {
    return static_cast<int>(std::count_if(warnings_.begin(), warnings_.end(), [&](const std::string& w) {
        return w.find(text) != std::string::npos;
    }));
}

eng::Node& OffscreenScene::addCamera(float pixelsPerUnit) {
    eng::Node& n = root().createChild("Camera");
    auto& camera = n.addComponent<eng::Camera>();
    camera.pixelsPerUnit = pixelsPerUnit;
    camera.backgroundColor = eng::Color::black();
    return n;
}

eng::Node& OffscreenScene::addCanvas(int sortingOrder) {
    eng::Node& n = root().createChild("Canvas");
    n.addComponent<eng::Canvas>().sortingOrder = sortingOrder;
    return n;
}

}  // namespace dc::test
