// Test helper: the headless harness with the SDL software renderer drawing offscreen, a private art
// folder for fixture pictures, pixel reads of the last frame and a record of logged warnings.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace dc::test {

struct Rgba {
    int r, g, b, a;
};

class OffscreenScene {
public:
    explicit OffscreenScene(int width = 1280, int height = 720);
    ~OffscreenScene();

    HeadlessHarness& harness() { return harness_; }
    eng::SdlRenderer& renderer() { return *renderer_; }
    eng::Node& root() { return harness_.root(); }
    // Writes a fixture file under the art folder (e.g. "Fixtures/white.svg").
    void writeArt(const std::string& relative, const std::string& content);
    // Runs a frame and keeps its pixels.
    void draw();
    // A pixel of the last frame, in output pixels.
    Rgba pixel(int x, int y) const;
    // Output pixels within a rectangle whose brightest channel passes the threshold.
    int countBright(int x, int y, int w, int h, int threshold = 128) const;
    const std::vector<std::string>& warnings() const { return warnings_; }
    int warningsContaining(const std::string& text) const;

    // A camera on the battlefield looking at the origin with a black background.
    eng::Node& addCamera(float pixelsPerUnit = 40);
    // A canvas root for screen-space nodes.
    eng::Node& addCanvas(int sortingOrder = 0);

private:
    HeadlessHarness harness_;
    eng::SdlRenderer* renderer_ = nullptr;
    SDL_Surface* frame_ = nullptr;
    std::string artFolder_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

}  // namespace dc::test
