// What the engine draws through: the SDL2 backend, or the null backend for headless runs.
#pragma once

#include "platform/core/Vec.h"
#include "platform/device/ResourceStore.h"

namespace eng {

class Engine;
class Node;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the persistent nodes and the active scene; called once at the end of every frame.
    virtual void render(Engine& engine) = 0;
    // A scene is being built behind the one shown (SceneManager::preparingScene): the next frame also
    // draws it, unseen, so that its pictures are ready (rasterised at their drawn sizes) before it
    // appears. Called once per such scene, when its building is done.
    virtual void prepare() {}
    // False for the null backend: nothing is shown, but every node keeps its full state.
    virtual bool drawsPixels() const = 0;
    // The logical screen size the user interface is laid out in (1280 x 720).
    virtual Vec2 logicalSize() const { return {1280, 720}; }
    // Output pixels per logical pixel now (1 headless): what a picture drawn at a logical size needs.
    virtual float outputScale() const { return 1; }
    // Pictures by resource path and the atlas-name table (headless: names and files, no textures).
    virtual ResourceStore& resources() = 0;
    // Makes ready the pictures and texts of a screen-space subtree (a dialog template, shown later)
    // at the size they are drawn, inactive nodes included, so that showing it costs no frame.
    virtual void prepare(const Node& root) { (void)root; }
    // A window that the player can switch between full screen and a window (none headless, offscreen
    // or on a phone, where the game always fills the screen).
    virtual bool canSwitchFullscreen() const { return false; }
    virtual bool fullscreen() const { return false; }
    virtual void toggleFullscreen() {}
};

// The headless backend: the same scene graph with drawing switched off.
class NullRenderer : public Renderer {
public:
    void render(Engine&) override { ++framesRendered_; }
    bool drawsPixels() const override { return false; }
    ResourceStore& resources() override { return resources_; }
    unsigned long framesRendered() const { return framesRendered_; }

private:
    ResourceStore resources_;
    unsigned long framesRendered_ = 0;
};

}  // namespace eng
