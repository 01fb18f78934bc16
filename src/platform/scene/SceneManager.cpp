// Scene loading and the persistent root.
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"

namespace eng {
namespace {
// An asynchronous load takes at least this many frames to reach 0.9, like a real load would.
constexpr float kAsyncStep = 0.3f;
constexpr float kPreparedProgress = 0.9f;

// A plain builder as a builder of one step (the builder is copied into the coroutine's frame).
SceneBuild BuildAtOnce(SceneManager::Builder builder, Scene& scene) {
    builder(scene);
    co_return;
}
}  // namespace

SceneManager::SceneManager() : persistent_(std::make_unique<Node>("Persistent")) {}

SceneManager::~SceneManager() {
    unloadAll();
}

void SceneManager::registerScene(const std::string& name, Builder builder) {
    builders_[name] = [builder = std::move(builder)](Scene& scene) { return BuildAtOnce(builder, scene); };
}

void SceneManager::registerSteppedScene(const std::string& name, StepBuilder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        throw std::invalid_argument("no scene named \"" + name +
                                    "\" is registered; register it with registerScene");
    }
    pendingDirect_ = name;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    if (!hasScene(name)) {
        throw std::invalid_argument("no scene named \"" + name +
                                    "\" is registered; register it with registerScene");
    }
    preparingBuild_ = SceneBuild();
    preparing_.reset();
    pendingAsync_ = std::make_shared<AsyncSceneLoad>();
    pendingAsync_->sceneName = name;
    return pendingAsync_;
}

void SceneManager::keepAcrossScenes(Node& node) {
    if (node.parent() == persistent_.get()) {
        return;
    }
    if (!node.parent()) {
        throw std::logic_error("keepAcrossScenes: \"" + node.name() + "\" is a scene root");
    }
    node.setParent(*persistent_, true);
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    active_.reset();  // onDestroy of every node of the old scene
    active_ = std::move(scene);
    announce();
}

void SceneManager::announce() {
    ++activations_;
    Log::info("scene \"", active_->name(), "\" loaded");
    onSceneLoaded.raise(active_->name());
}

void SceneManager::prepareStep() {
    AsyncSceneLoad& load = *pendingAsync_;
    if (!preparing_) {
        preparing_ = std::make_unique<Scene>(load.sceneName);
        preparingBuild_ = builders_.at(load.sceneName)(*preparing_);
    }
    const bool wasDone = preparingBuild_.done();
    preparingBuild_.step();
    justBuilt_ = justBuilt_ || (preparingBuild_.done() && !wasDone);
    const float built = preparingBuild_.done() ? 1.0f : preparingBuild_.progress();
    load.progress = std::min({kPreparedProgress, load.progress + kAsyncStep, kPreparedProgress * built});
}

void SceneManager::endOfFrame() {
    if (!pendingDirect_.empty()) {
        std::string name = std::move(pendingDirect_);
        pendingDirect_.clear();
        pendingAsync_.reset();
        preparingBuild_ = SceneBuild();
        preparing_.reset();
        // The old scene goes first, so that the new one's per-scene managers claim their instances;
        // the new one is the active scene while it is built.
        active_.reset();
        active_ = std::make_unique<Scene>(name);
        builders_.at(name)(*active_).finish();
        announce();
        return;
    }
    if (!pendingAsync_) {
        return;
    }
    auto load = pendingAsync_;
    if (!preparingBuild_.done() || !preparing_ || load->progress < kPreparedProgress) {
        prepareStep();
    } else if (load->allowSceneActivation) {
        pendingAsync_.reset();
        preparingBuild_ = SceneBuild();
        activate(std::move(preparing_));
        load->progress = 1;
        load->isDone = true;
    }
}

void SceneManager::unloadAll() {
    preparingBuild_ = SceneBuild();
    preparing_.reset();
    active_.reset();
    if (persistent_) {
        persistent_ = std::make_unique<Node>("Persistent");
    }
}

}  // namespace eng
