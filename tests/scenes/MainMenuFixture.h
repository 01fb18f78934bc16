// The real main menu scene "mainMenu" on the headless engine with a real database in a temporary folder
// and the loading, search and match scenes registered behind its play button; taps go through the
// touch router.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "MainGameFixture.h"
#include "economy/EnergyManager.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SearchScene.h"
#include "shell/tabManager.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/DialogManager.h"

namespace dc::test {

class MainMenuFixture {
public:
    // `arrange` runs on the fresh database before the menu opens (to set up a profile).
    // With `draw`, frames are drawn by the SDL2 software renderer offscreen when DrawFrame asks.
    explicit MainMenuFixture(const std::string& arrange = "", uint64_t seed = 7, bool draw = false)
        : harness_(seed) {
        eng::Reachability::setOverride([this] { return networkUp; });
        if (draw) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            auto renderer = std::make_unique<DrawOnRequestRenderer>(std::make_unique<eng::SdlRenderer>(
                eng::SdlRendererOptions{.offscreen = true, .vsync = false, .software = true}));
            drawer_ = renderer.get();
            harness_.engine().setRenderer(std::move(renderer));
        }
        database_ = std::make_unique<TestDatabase>();
        // The daily reward was claimed just now, so that its dialog does not cover the menu; tests of the
        // reward arrange the claim time themselves.
        database_->exec("update UserProfile set dailyRewardClaimedTime = " +
                        std::to_string(harness_.engine().wallClock().nowTicks()));
        if (!arrange.empty())
            database_->exec(arrange);
        harness_.engine().scenes().registerScene(LoadingScene::kName, LoadingScene::build);
        harness_.engine().scenes().registerScene(SearchScene::kName, SearchScene::build);
        harness_.engine().scenes().registerScene(MainGameScene::kName, MainGameScene::build);
        harness_.loadScene(MainMenuScene::kName, MainMenuScene::build);
        harness_.advanceFrames(1);
        SettleRequests();
    }
    ~MainMenuFixture() { eng::Reachability::setOverride({}); }

    bool networkUp = true;

    // One frame, updated and drawn (drawn only with `draw`).
    void DrawFrame() {
        if (drawer_ != nullptr)
            drawer_->drawNextFrame();
        harness_.advanceFrames(1);
    }

    HeadlessHarness& harness() { return harness_; }
    // The drawing renderer (with `draw`), else nullptr.
    eng::SdlRenderer* sdl() { return drawer_ != nullptr ? &drawer_->sdl() : nullptr; }
    eng::Engine& engine() { return harness_.engine(); }
    TestDatabase& database() { return *database_; }
    DialogManager& dialogs() { return *DialogManager::instance; }
    std::string sceneName() { return engine().scenes().activeScene()->name(); }
    // Frames until the scene of that name is the active one (through the loading screen).
    bool reaches(const std::string& scene, double limitSeconds = 3) {
        return harness_.advanceUntil([&] { return sceneName() == scene; }, limitSeconds);
    }
    eng::Node& root() { return engine().scenes().activeScene()->root(); }
    eng::Node& find(const std::string& path) {
        eng::Node* node = root().find(path);
        if (node == nullptr)
            throw std::runtime_error("no node " + path);
        return *node;
    }
    tabManager& tabs() { return *find("Menu/Pager").getComponent<tabManager>(); }
    bool isOpen(DialogTypes type) { return dialogs().getActiveDialog(type) != nullptr; }
    // The menu asks for the leaderboard as it opens, under the loading dialog that takes every tap and key
    // meanwhile; frames run (letting the loopback answer come) until no request is on its way any more.
    bool SettleRequests(double limitSeconds = 6) {
        return harness_.advanceUntil(
            [this] {
                eng::HttpClient::shared().waitForActivity(20);
                return eng::HttpClient::shared().activeCount() == 0 && !isOpen(DialogTypes::loading);
            },
            limitSeconds);
    }

    static eng::Vec2 ScreenOf(const eng::Node& node) {
        const eng::Vec3 p = node.worldPosition();
        return {p.x, p.y};
    }
    void Tap(eng::Vec2 at) {
        engine().input().pointerDown(1, at);
        harness_.advanceFrames(1);
        engine().input().pointerUp(1, at);
        harness_.advanceFrames(1);
    }
    void Tap(const std::string& path) { Tap(ScreenOf(find(path))); }
    // A finger pressed at `from`, moved to `to` over `frames` frames, then lifted.
    void Swipe(eng::Vec2 from, eng::Vec2 to, int frames = 6) { harness_.drag(from, to, frames); }
    void BackKey() {
        engine().input().pressBackKey();
        harness_.advanceFrames(1);
    }

private:
    HeadlessHarness harness_;
    std::unique_ptr<TestDatabase> database_;
    DrawOnRequestRenderer* drawer_ = nullptr;
};

}  // namespace dc::test
