// A scene: one tree of nodes under a root, built by the scene's registered builder function.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Node.h"

namespace eng {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

private:
    std::string name_;
    std::unique_ptr<Node> root_;
};

}  // namespace eng
