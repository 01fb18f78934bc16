// Scenes registered by name as builder functions, loaded directly or asynchronously, and the persistent
// root for nodes that survive scene changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Event.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneBuild.h"

namespace eng {

// Progress of an asynchronous load: rises to 0.9 while the scene is built (a builder in steps reports
// how far it is, see SceneBuild), waits there while allowSceneActivation is false, and becomes 1 with
// isDone once the new scene is active.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using StepBuilder = std::function<SceneBuild(Scene&)>;

    SceneManager();
    ~SceneManager();

    void registerScene(const std::string& name, Builder builder);
    // A builder in steps: an asynchronous load runs one step per frame.
    void registerSteppedScene(const std::string& name, StepBuilder builder);
    bool hasScene(const std::string& name) const;

    // Replaces the active scene at the end of the current frame. Throws std::invalid_argument for an
    // unregistered name.
    void loadScene(const std::string& name);
    // Builds the scene over several frames, one step at the end of each, beside the active one (its
    // components wake, but start and update only once it is active); the switch happens at the end of
    // the frame once activation is allowed. Throws std::invalid_argument for an unregistered name.
    // A per-scene single instance in the new scene meets the old scene's one, so a scene with such
    // managers is loaded from a scene without them (the loading scene).
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);

    Scene* activeScene() { return active_.get(); }
    // The scene an asynchronous load is building, until it becomes active.
    Scene* preparingScene() { return preparing_.get(); }
    // True once when the preparing scene's building has just ended (the engine has it drawn unseen).
    bool takeJustBuilt() { return std::exchange(justBuilt_, false); }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    // How many scenes have become active so far (a new scene may live where the old one did).
    unsigned long activations() const { return activations_; }
    // Nodes under this root survive scene changes.
    Node& persistentRoot() { return *persistent_; }
    // Moves a node (and its subtree) under the persistent root.
    void keepAcrossScenes(Node& node);

    Event<std::string> onSceneLoaded;

    // Called by the engine once per frame, after the frame's work: advances async loads and swaps scenes.
    void endOfFrame();
    // Destroys the active scene and every persistent node (the engine's shutdown).
    void unloadAll();

private:
    void activate(std::unique_ptr<Scene> scene);
    void announce();
    void prepareStep();

    std::map<std::string, StepBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> preparing_;
    SceneBuild preparingBuild_;
    bool justBuilt_ = false;
    unsigned long activations_ = 0;
    std::unique_ptr<Node> persistent_;
    std::string pendingDirect_;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;
};

}  // namespace eng
