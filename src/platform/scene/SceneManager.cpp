// Scene loading and the persistent root.
#include "platform/scene/SceneManager.h"

#include <stdexcept>

#include "platform/core/Log.h"

namespace eng {
namespace {
// An asynchronous load takes at least this many frames to reach 0.9, like a real load would.
constexpr float kAsyncStep = 0.3f;
}  // namespace

SceneManager::SceneManager() : persistent_(std::make_unique<Node>("Persistent")) {}

SceneManager::~SceneManager() {
    unloadAll();
}

void SceneManager::registerScene(const std::string& name, Builder builder) {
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

void SceneManager::activate(const std::string& name) {
    if (active_) {
        active_.reset();  // onDestroy of every node of the old scene
    }
    active_ = std::make_unique<Scene>(name);
    builders_.at(name)(*active_);
    Log::info("scene \"", name, "\" loaded");
    onSceneLoaded.raise(name);
}

void SceneManager::endOfFrame() {
    if (!pendingDirect_.empty()) {
        std::string name = std::move(pendingDirect_);
        pendingDirect_.clear();
        pendingAsync_.reset();
        activate(name);
        return;
    }
    if (pendingAsync_) {
        auto load = pendingAsync_;
        if (load->progress < 0.9f) {
            load->progress = std::min(0.9f, load->progress + kAsyncStep);
        } else if (load->allowSceneActivation) {
            pendingAsync_.reset();
            activate(load->sceneName);
            load->progress = 1;
            load->isDone = true;
        }
    }
}

void SceneManager::unloadAll() {
    active_.reset();
    if (persistent_) {
        persistent_ = std::make_unique<Node>("Persistent");
    }
}

}  // namespace eng
