// The real match scene "mainGame" on the headless engine with a real database in a temporary folder;
// optionally drawn offscreen by the SDL2 software renderer. Moves are made by touch events at the
// screen points of the line nodes.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "match/GameplayManager.h"
#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/MainGameScene.h"
#include "scenes/MatchSceneDirector.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/DialogManager.h"

namespace dc::test {

// Draws through the SDL2 software renderer only on the frames a test asks for, so that a whole match
// runs at headless speed between its pictures.
class DrawOnRequestRenderer : public eng::Renderer {
public:
    explicit DrawOnRequestRenderer(std::unique_ptr<eng::SdlRenderer> sdl) : sdl_(std::move(sdl)) {}
    void render(eng::Engine& engine) override {
        if (drawNext_) {
            const auto start = std::chrono::steady_clock::now();
            sdl_->render(engine);
            drawNext_ = false;
            lastRenderMs_ =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    // How long the last drawn frame took to draw (milliseconds of real time).
    double lastRenderMs() const { return lastRenderMs_; }
    bool drawsPixels() const override { return true; }
    eng::ResourceStore& resources() override { return sdl_->resources(); }
    void prepare(const eng::Node& root) override { sdl_->prepare(root); }
    void drawNextFrame() { drawNext_ = true; }
    eng::SdlRenderer& sdl() { return *sdl_; }

private:
    std::unique_ptr<eng::SdlRenderer> sdl_;
    bool drawNext_ = false;
    double lastRenderMs_ = 0;
};

class MainGameFixture {
public:
    // A profile that has finished a match before plays a normal match (a new profile's first match is
    // the tutorial); `arrange` may change the stored profile further before the scene is built.
    explicit MainGameFixture(uint64_t seed = 7, bool draw = false,
                             const std::function<void(TestDatabase&)>& arrange = {})
        : harness_(seed) {
        if (draw) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            auto renderer = std::make_unique<DrawOnRequestRenderer>(std::make_unique<eng::SdlRenderer>(
                eng::SdlRendererOptions{.offscreen = true, .vsync = false, .software = true}));
            drawer_ = renderer.get();
            sdl_ = &renderer->sdl();
            harness_.engine().setRenderer(std::move(renderer));
        }
        // The device's network is the test's to decide.
        eng::Reachability::setOverride([this] { return networkUp; });
        database_ = std::make_unique<TestDatabase>();
        database_->exec("UPDATE UserProfile SET totalPlayedCount = 1");
        if (arrange) {
            arrange(*database_);
        }
        harness_.loadScene(MainGameScene::kName, MainGameScene::build);
        harness_.advanceFrames(1);  // the scene's parts start and wire the match
    }
    ~MainGameFixture() { eng::Reachability::setOverride({}); }
    MainGameFixture(const MainGameFixture&) = delete;
    MainGameFixture& operator=(const MainGameFixture&) = delete;

    bool networkUp = true;

    HeadlessHarness& harness() { return harness_; }
    eng::Engine& engine() { return harness_.engine(); }
    eng::SdlRenderer* sdl() { return sdl_; }
    DrawOnRequestRenderer* drawer() { return drawer_; }
    TestDatabase& database() { return *database_; }
    GameplayManager& gameplay() { return *GameplayManager::instance; }
    BoardManager& board() { return *BoardManager::instance; }
    BoardView& view() { return *BoardView::instance; }
    DialogManager& dialogs() { return *DialogManager::instance; }
    MatchSceneDirector& director() {
        return *engine()
                    .scenes()
                    .activeScene()
                    ->root()
                    .find("MatchDirector")
                    ->getComponent<MatchSceneDirector>();
    }

    bool WaitForHumanTurn(double limit = 30) {
        return harness_.advanceUntil(
            [this] {
                return gameplay().gameState == GameState::BoardPlay &&
                       gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                       dialogs().getActiveDialogs().empty();
            },
            limit);
    }

    // Until the human may move, or the board is full; false when the board is full.
    bool WaitForHumanTurnOrFullBoard(double limit = 30) {
        harness_.advanceUntil(
            [this] {
                return board().IsCompletelyFilled() ||
                       (gameplay().gameState == GameState::BoardPlay &&
                        gameplay().GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                        dialogs().getActiveDialogs().empty());
            },
            limit);
        return !board().IsCompletelyFilled();
    }

    // A finger down at a screen point, held for `frames`, then lifted at another point.
    void Drag(eng::Vec2 from, eng::Vec2 to, int frames = 3) { harness_.drag(from, to, frames); }
    void Tap(eng::Vec2 at) { Drag(at, at, 1); }

    // The first free line of the board, in board order.
    bool FirstFreeLine(XY& xy, LineSide& side) {
        for (int x = 0; x < board().boardWidth; ++x) {
            for (int y = 0; y < board().boardHeight; ++y) {
                auto free = board().GetFreeSidesOf(XY(x, y), false);
                if (free && !free->empty()) {
                    xy = XY(x, y);
                    side = free->front();
                    return true;
                }
            }
        }
        return false;
    }

    // Plays the human's first free line by touch on each of their turns until the board is full; false
    // when a turn found no free line.
    bool FillTheBoard() {
        while (WaitForHumanTurnOrFullBoard(60)) {
            XY xy;
            LineSide side;
            if (!FirstFreeLine(xy, side))
                return false;
            Tap(view().ScreenPointOf(xy, side));
        }
        return true;
    }

    // The screen centre of a node under a canvas (a button).
    static eng::Vec2 ScreenOf(const eng::Node& node) {
        const eng::Vec3 p = node.worldPosition();
        return {p.x, p.y};
    }

    // One frame, updated and drawn.
    void DrawFrame() {
        if (drawer_ != nullptr)
            drawer_->drawNextFrame();
        harness_.advanceFrames(1);
    }

    // Draws one frame and saves it as PNG.
    bool Screenshot(const std::string& path) {
        if (drawer_ == nullptr)
            return false;
        drawer_->drawNextFrame();
        harness_.advanceFrames(1);
        return sdl_->saveScreenshot(path);
    }

private:
    HeadlessHarness harness_;
    std::unique_ptr<TestDatabase> database_;
    eng::SdlRenderer* sdl_ = nullptr;
    DrawOnRequestRenderer* drawer_ = nullptr;
};

}  // namespace dc::test
