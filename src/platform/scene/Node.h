// Nodes of the scene graph: name, tag, layer, active flag, parent and children, a local transform and
// components. Children and components are owned by their node.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Scene;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // --- hierarchy -----------------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node& child(size_t index) const { return *children_.at(index); }
    // Takes ownership; the child's transform stays local (it moves with its new parent).
    Node& addChild(std::unique_ptr<Node> child);
    Node& createChild(std::string name);
    // Moves this node under another parent (nullptr is not allowed: nodes always live in a tree).
    void setParent(Node& newParent, bool keepWorldPosition = false);
    // A child by path of names ("Panel/TitleLabel"), searching direct children at each step.
    Node* find(std::string_view path) const;
    // The first node of that name anywhere below this one, depth first.
    Node* findDeep(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Scene* scene() const;

    // Removes the node and its subtree at the end of the frame; onDestroy runs for every component then.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // Copies this node, its subtree and its components (through Component::clone) into a new tree.
    std::unique_ptr<Node> clone() const;
    // Copies a template under a parent at a local position (the engine's "instantiate").
    static Node& instantiate(const Node& templ, Node& parent, Vec3 localPosition);

    // --- transform -----------------------------------------------------------------------------------
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    Vec3 localEulerAngles() const { return rotation_; }  // degrees, applied Z, then X, then Y
    void setLocalEulerAngles(Vec3 degrees) { rotation_ = degrees; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 worldScale() const;
    // Sum of the chain's angles (exact for rotations about one axis); a Z turn under a mirrored parent
    // counts the other way round, as the mirror shows it.
    Vec3 worldEulerAngles() const;
    // A point of this node's space in world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // --- components ----------------------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This node first, then its subtree depth first; inactive nodes are included.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (T* t : getComponents<T>()) {
            out.push_back(t);
        }
        for (const auto& child : children_) {
            child->getComponentsInChildren(out);
        }
    }
    size_t componentCount() const { return components_.size(); }
    Component& component(size_t index) const { return *components_.at(index); }

    // Walks are guarded: the engine collects before it calls, and removal waits for the frame's end.
    void collectActiveComponents(std::vector<Component*>& out) const;

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;

    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    void markDestroyed();
    // Drops destroyed children and components, running their onDestroy; called at the frame's end.
    void sweep();
    std::unique_ptr<Node> release(Node& child);
    void setScene(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 position_{}, rotation_{}, scale_ = Vec3::one();
};

}  // namespace eng
