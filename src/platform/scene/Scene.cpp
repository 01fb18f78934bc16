// Scene roots.
#include "platform/scene/Scene.h"

namespace eng {

// Gives a scene its own root node, whose back-pointer Node::scene() finds.
Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<Node>(name_)) {
    root_->setScene(this);
}

Scene::~Scene() {
    root_.reset();
}

}  // namespace eng
