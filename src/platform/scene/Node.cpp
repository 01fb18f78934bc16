// The scene graph's node: hierarchy, activation, transform maths, copying and deferred destruction.
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {

// Keeps a tree of nodes in which each parent owns its children and components, and derives active
// state and world transforms by walking parent links. Activation flows down through refreshActive,
// which combines the parent's state with the node's own flags. Destruction takes two phases:
// destroy() disables and marks a subtree at once, and sweep() later frees what was marked. Points
// go up the tree through transformPoint and come back down through inverseTransformPoint, which
// undoes the same steps in reverse.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Rotation by Euler angles in degrees, applied about Z, then X, then Y.
Vec3 rotate(Vec3 v, Vec3 degrees) {
    if (degrees.z != 0) {
        float c = std::cos(degrees.z * kDegToRad), s = std::sin(degrees.z * kDegToRad);
        v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    }
    if (degrees.x != 0) {
        float c = std::cos(degrees.x * kDegToRad), s = std::sin(degrees.x * kDegToRad);
        v = {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
    }
    if (degrees.y != 0) {
        float c = std::cos(degrees.y * kDegToRad), s = std::sin(degrees.y * kDegToRad);
        v = {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
    }
    return v;
}

// Undoes rotate by turning back about Y, then X, then Z. Each call passes a single axis, because
// one call with all three negated angles would still apply Z first and give a different result.
Vec3 unrotate(Vec3 v, Vec3 degrees) {
    if (degrees.y != 0)
        v = rotate(v, {0, -degrees.y, 0});
    if (degrees.x != 0)
        v = rotate(v, {-degrees.x, 0, 0});
    if (degrees.z != 0)
        v = rotate(v, {0, 0, -degrees.z});
    return v;
}

// A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
Vec3 divide(Vec3 v, Vec3 s) {
    auto safe = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

// A component that sweep() already finished has awoken_ cleared and is skipped here, so its
// onDestroy doesn't run twice. Clearing children_ runs this destructor on them, so a parent's
// onDestroy comes before its children's.
Node::~Node() {
    // onDestroy runs while the subtree is still intact; then the children go, then the components.
    for (auto& c : components_) {
        if (c->awoken_) {
            c->setActiveAndEnabled(false);
            c->destroyed_ = true;
            c->awoken_ = false;
            c->onDestroy();
        }
    }
    children_.clear();
    components_.clear();
    if (Engine::exists()) {
        Engine::current().tweens().cancelTarget(this);
    }
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) {
            return false;
        }
    }
    return true;
}

void Node::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    // The parent's whole chain counts: switching a node on under an inactive parent changes its
    // flag but leaves its components off.
    refreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

void Node::refreshActive(bool parentActive) {
    bool effective = parentActive && active_ && !destroyed_;
    // Indexed loops, since enabling or disabling can run component hooks that add components or
    // children and so reallocate these vectors.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        c.setActiveAndEnabled(effective && c.enabled_ && !c.destroyed_);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->refreshActive(effective);
    }
}

Node& Node::addChild(std::unique_ptr<Node> child) {
    if (!child) {
        throw std::invalid_argument("Node::addChild: the child is null");
    }
    child->parent_ = this;
    Node& ref = *child;
    children_.push_back(std::move(child));
    // Refreshed only after linking, so hooks that run now see the node in its new tree.
    ref.refreshActive(activeInHierarchy());
    return ref;
}

Node& Node::createChild(std::string name) {
    return addChild(std::make_unique<Node>(std::move(name)));
}

// Hands ownership to the caller, or returns null if the node isn't a direct child. Active state is
// left as it was until addChild refreshes it.
std::unique_ptr<Node> Node::release(Node& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::setParent(Node& newParent, bool keepWorldPosition) {
    if (&newParent == parent_) {
        return;
    }
    for (const Node* n = &newParent; n; n = n->parent_) {
        if (n == this) {
            throw std::invalid_argument("Node::setParent: \"" + name_ +
                                        "\" cannot become a child of its own subtree");
        }
    }
    if (!parent_) {
        throw std::logic_error("Node::setParent: \"" + name_ + "\" is a root; add it with addChild instead");
    }
    // Read before the move, while the old parent chain still applies. Only the position can be
    // kept; rotation and scale stay local and follow the new parent.
    Vec3 world = worldPosition();
    std::unique_ptr<Node> self = parent_->release(*this);
    Node& me = newParent.addChild(std::move(self));
    if (keepWorldPosition) {
        me.setWorldPosition(world);
    }
}

// An empty path returns this node. The first live child with a matching name is taken without
// backtracking: if two children are called "Panel" and only the second has "TitleLabel",
// "Panel/TitleLabel" gives null.
Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

Node* Node::findDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->destroyed_ && c->name_ == name) {
            return c.get();
        }
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct child further on.
        if (Node* n = c->findDeep(name)) {
            return n;
        }
    }
    return nullptr;
}

int Node::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    int from = siblingIndex();
    // The index is the final position, counted after removal: moving A to 1 in [A, B, C] leaves
    // [B, C], then gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(owned));
}

// Only the top node's scene_ is read, so a detached tree without one gives null.
Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n->scene_;
}

void Node::setScene(Scene* scene) {
    scene_ = scene;
}

void Node::destroy() {
    if (destroyed_) {
        return;
    }
    markDestroyed();
    if (Engine::exists()) {
        Engine::current().scheduleSweep();
    }
}

void Node::markDestroyed() {
    // Disable first so that onDisable runs while the tree is intact.
    for (auto& c : components_) {
        c->setActiveAndEnabled(false);
        c->releaseOwnedWork();  // nothing a destroyed node owns runs on the frames until its removal
    }
    // Set after the components are disabled, so their onDisable still sees destroyed() as false.
    destroyed_ = true;
    for (auto& child : children_) {
        child->markDestroyed();
    }
}

void Node::sweep() {
    for (auto& c : components_) {
        if (c->destroyed_ && c->awoken_) {
            c->awoken_ = false;  // onDestroy exactly once
            c->onDestroy();
        }
    }
    std::erase_if(components_, [](const auto& c) { return c->destroyed_; });
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->sweep();
    }
    // Erasing a node runs ~Node, which calls onDestroy for components that weren't destroyed
    // individually.
    std::erase_if(children_, [](const auto& c) { return c->destroyed_; });
}

void Node::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.node_ = this;
    components_.push_back(std::move(component));
    // Set before awake(), so a component that destroys itself there still gets its onDestroy, and
    // the check below keeps it from being enabled.
    c.awoken_ = true;
    c.awake();
    if (!c.destroyed_) {
        c.setActiveAndEnabled(c.enabled_ && activeInHierarchy() && !destroyed_);
    }
}

std::unique_ptr<Node> Node::clone() const {
    auto copy = std::make_unique<Node>(name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->active_ = active_;
    copy->position_ = position_;
    copy->rotation_ = rotation_;
    copy->scale_ = scale_;
    for (const auto& child : children_) {
        if (!child->destroyed_) {
            copy->addChild(child->clone());
        }
    }
    // Components come after the children, so awake() finds the copied subtree in place. The copy
    // has no parent yet, and instantiate sets its position only afterwards.
    for (const auto& c : components_) {
        if (!c->destroyed_) {
            copy->attach(c->clone());
        }
    }
    return copy;
}

Node& Node::instantiate(const Node& templ, Node& parent, Vec3 localPosition) {
    auto copy = templ.clone();
    copy->setLocalPosition(localPosition);
    return parent.addChild(std::move(copy));
}

// Scale, then rotate, then translate: with position {10, 0, 0}, scale 2 and a Z turn of 90, {1, 0,
// 0} becomes {2, 0, 0}, {0, 2, 0} and finally {10, 2, 0} in the parent's space.
Vec3 Node::transformPoint(Vec3 local) const {
    Vec3 p = position_ + rotate(local.scaled(scale_), rotation_);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Node::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    return divide(unrotate(p - position_, rotation_), scale_);
}

// position_ is already in the parent's space, so the node's own rotation and scale play no part.
Vec3 Node::worldPosition() const {
    return parent_ ? parent_->transformPoint(position_) : position_;
}

void Node::setWorldPosition(Vec3 p) {
    position_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Vec3 Node::worldScale() const {
    return parent_ ? parent_->worldScale().scaled(scale_) : scale_;
}

Vec3 Node::worldEulerAngles() const {
    if (!parent_) {
        return rotation_;
    }
    // Under a mirrored parent (one of its X and Y scales negative) a turn about Z shows the other way
    // round: a PlayerTwo soldier flipped to face left must swing its arms mirrored, not the same way.
    const Vec3 parentScale = parent_->worldScale();
    // Scales of -1 and 1 multiply to -1, so a local Z of 30 counts as -30. Two negative scales
    // multiply to a positive: together they make a half turn, not a mirror.
    const float turn = parentScale.x * parentScale.y < 0 ? -1.0f : 1.0f;
    const Vec3 parentAngles = parent_->worldEulerAngles();
    return {parentAngles.x + rotation_.x, parentAngles.y + rotation_.y, parentAngles.z + turn * rotation_.z};
}

void Node::collectActiveComponents(std::vector<Component*>& out) const {
    // An inactive node cuts off its whole subtree; otherwise a node's components are listed before
    // its children's.
    if (!active_ || destroyed_) {
        return;
    }
    for (const auto& c : components_) {
        if (c->activeAndEnabled_) {
            out.push_back(c.get());
        }
    }
    for (const auto& child : children_) {
        child->collectActiveComponents(out);
    }
}

}  // namespace eng
