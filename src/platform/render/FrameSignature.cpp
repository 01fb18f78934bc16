// Hashing what a frame draws (FNV-1a style over the values the renderer reads).
#include "platform/render/FrameSignature.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Panel.h"

namespace eng {
namespace {

// Folds the values behind a frame's picture into 64-bit numbers that can be compared with those of
// an earlier frame. Values pass through one running state, so their order counts as much as their
// content. The add functions below feed cameras, components and items into a Hash.
// FrameSignature::of runs them over a whole DrawList, and ofItem over a single item. Object
// addresses go in as identities, so a result means something only within one run of the program.
class Hash {
public:
    // Eight bytes a step (a still frame hashes every item on the screen): multiplying by the odd prime is
    // a bijection, so inputs that differ in one step always hash differently.
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            // Copying the word out lets the data start at any address, aligned or not.
            std::memcpy(&word, p + i, 8);
            value_ = (value_ ^ word) * 1099511628211ull;
        }
        // The tail goes in byte by byte: 12 bytes take one 8-byte step and four single ones.
        for (; i < size; ++i) {
            value_ = (value_ ^ p[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v) {
        // The raw bytes are hashed, padding included, so a struct with padding could hash
        // differently for equal values. Add such a type field by field, as the overloads below do.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        // The length goes first so that neighbouring strings keep their border: "ab" then "c"
        // differs from "a" then "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void addCamera(Hash& h, const Camera& c) {
    h.add(&c);
    h.add(c.node().worldPosition());
    h.add(c.shakeOffset);
    h.add(c.pixelsPerUnit), h.add(c.depthRise), h.add(c.heightRise), h.add(c.screenCenter);
    h.add(c.viewDistance), h.add(c.nearClip), h.add(c.farClip);
    h.add(c.clearBackground), h.add(c.backgroundColor);
}

void addSprite(Hash& h, const Sprite& s) {
    h.add(s.picture), h.add(s.color), h.add(s.size), h.add(s.pivot);
    h.add(s.sortingOrder), h.add(s.flipX), h.add(s.flipY), h.add(s.lieOnGround);
    // The fill can change while the Sprite fields stay equal, so a growing bar shows up only
    // through these values.
    if (const auto* fill = dynamic_cast<const FillSprite*>(&s)) {
        h.add(fill->fillAmount), h.add(fill->fillFromEnd), h.add(fill->fillMethod);
    }
}

void addLabel(Hash& h, const Label& l) {
    h.add(l.text), h.add(l.font), h.add(l.fontSize), h.add(l.color), h.add(l.align), h.add(l.verticalAlign);
    h.add(l.outlineColor), h.add(l.outlineWidth), h.add(l.maxWidth), h.add(l.wrapFromRightEnd),
        h.add(l.fitWidth), h.add(l.sortingOrder);
}

void addParticles(Hash& h, const ParticleSystem& ps) {
    h.add(ps.picture), h.add(ps.startSize), h.add(ps.endSize);
    h.add(ps.particles().size());
    for (const Particle& p : ps.particles()) {
        // Colour and size are hashed as computed for the particle's present state, the same calls
        // the renderer draws with.
        h.add(p.position), h.add(ps.colorOf(p)), h.add(ps.sizeOf(p));
    }
}

void addItem(Hash& h, const DrawItem& item) {
    h.add(item.node);
    // World values are read, so moving, scaling or turning an ancestor changes the hash of the
    // items below it.
    h.add(item.node->worldPosition()), h.add(item.node->worldScale()), h.add(item.node->worldEulerAngles());
    h.add(item.alpha), h.add(item.panelDepth), h.add(item.order), h.add(item.clip);
    // The panel's address stays the same when it moves or resizes, so the values that place its
    // clip rectangle are hashed too.
    if (item.clip != nullptr) {
        const Node& clip = item.clip->node();
        h.add(clip.worldPosition()), h.add(clip.worldScale());
        h.add(item.clip->clipSize), h.add(item.clip->clipPivot);
    }
    if (item.sprite != nullptr) {
        h.add(item.sprite);
        addSprite(h, *item.sprite);
    } else if (item.label != nullptr) {
        h.add(item.label);
        addLabel(h, *item.label);
    } else if (item.particles != nullptr) {
        h.add(item.particles);
        addParticles(h, *item.particles);
    }
}

// The item's own component, its node or one of the node's ancestors is moved by an ambient motion.
bool inAmbientMotion(const DrawItem& item, const std::vector<const void*>& ambient) {
    auto ambientOne = [&](const void* p) {
        return std::find(ambient.begin(), ambient.end(), p) != ambient.end();
    };
    // Pointers that are not set are null here, so a null entry in ambient would match items that
    // have nothing to do with it.
    if (ambientOne(item.sprite) || ambientOne(item.label) || ambientOne(item.particles)) {
        return true;
    }
    // The walk starts at the item's own node and ends past the root, so listing one node covers
    // its subtree.
    for (const Node* n = item.node; n != nullptr; n = n->parent()) {
        if (ambientOne(n)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint64_t FrameSignature::ofItem(const DrawItem& item) {
    Hash h;
    addItem(h, item);
    return h.value();
}

std::uint64_t FrameSignature::of(const DrawList& list, int outputWidth, int outputHeight,
                                 std::uint32_t clearColor) {
    // With no ambient targets nothing is left out, and both parts come out equal.
    return of(list, outputWidth, outputHeight, clearColor, {}).whole;
}

FrameSignature::Parts FrameSignature::of(const DrawList& list, int outputWidth, int outputHeight,
                                         std::uint32_t clearColor, const std::vector<const void*>& ambient) {
    Hash whole, still;
    auto both = [&](const auto& v) { whole.add(v), still.add(v); };
    auto item = [&](const DrawItem& i) {
        addItem(whole, i);
        // The empty check spares the ancestor walk when nothing can match.
        if (ambient.empty() || !inAmbientMotion(i, ambient)) {
            addItem(still, i);
        }
    };
    both(outputWidth), both(outputHeight), both(clearColor);
    both(list.cameras().size());
    for (const Camera* camera : list.cameras()) {
        addCamera(whole, *camera);
        addCamera(still, *camera);
    }
    // The count includes ambient items: with 5 items of which 2 are ambient, still takes the
    // number 5 but the data of 3. An ambient item that appears or vanishes therefore changes still
    // as well.
    both(list.worldItems().size());
    for (const DrawItem& i : list.worldItems()) {
        item(i);
    }
    both(list.canvases().size());
    for (const CanvasLayer& layer : list.canvases()) {
        both(layer.canvas), both(layer.canvas->sortingOrder), both(layer.canvas->behindWorld);
        // The count marks where a layer's items end, so an item moving from one canvas to the next
        // alters the hash.
        both(layer.items.size());
        for (const DrawItem& i : layer.items) {
            item(i);
        }
    }
    return {whole.value(), still.value()};
}

}  // namespace eng
