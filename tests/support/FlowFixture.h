// The whole game's scenes as the program registers them, on the headless engine with a real database
// in a temporary folder, the music element of the run and a network the test switches.
#pragma once

#include <memory>
#include <string>

#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/GameScenes.h"
#include "scenes/SoundSetup.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace dc::test {

class FlowFixture {
public:
    // `arrange` runs on the fresh database before anything opens (to set up a profile).
    explicit FlowFixture(const std::string& arrange = "", uint64_t seed = 11) : harness_(seed) {
        eng::Reachability::setOverride([this] { return networkUp; });
        database_ = std::make_unique<TestDatabase>();
        if (!arrange.empty()) {
            database_->exec(arrange);
        }
        GameScenes::RegisterAll(engine().scenes());
        SoundSetup::createMusicElement(engine().scenes().persistentRoot());
    }
    ~FlowFixture() { eng::Reachability::setOverride({}); }
    FlowFixture(const FlowFixture&) = delete;
    FlowFixture& operator=(const FlowFixture&) = delete;

    bool networkUp = true;

    HeadlessHarness& harness() { return harness_; }
    eng::Engine& engine() { return harness_.engine(); }
    TestDatabase& database() { return *database_; }
    std::string sceneName() { return engine().scenes().activeSceneName(); }
    eng::Node& root() { return engine().scenes().activeScene()->root(); }

    // Loads a scene directly; its builder runs at the end of the next frame (its parts start after).
    void open(const std::string& scene) {
        engine().scenes().loadScene(scene);
        harness_.advanceFrames(1);
    }
    // Frames until that scene is the active one.
    bool reaches(const std::string& scene, double limitSeconds = 8) {
        return harness_.advanceUntil([&] { return sceneName() == scene; }, limitSeconds);
    }
    Dialog* openDialog(DialogTypes type) {
        return DialogManager::instance != nullptr ? DialogManager::instance->getActiveDialog(type) : nullptr;
    }
    // Presses a dialog's confirmation button as a tap would.
    void confirm(DialogTypes type);

private:
    HeadlessHarness harness_;
    std::unique_ptr<TestDatabase> database_;
};

}  // namespace dc::test
