// The table of layer names.
#include "platform/physics/PhysicsLayers.h"

#include <array>
#include <stdexcept>

namespace eng {
namespace {
// Keeps one process-wide table of layer names, which define fills and the lookups read. mask turns
// each name into its number through nameToLayer and joins the matching bits. The table is built on
// first use with just the default layer named.
std::array<std::string, PhysicsLayers::kCount>& names() {
    static std::array<std::string, PhysicsLayers::kCount> table = [] {
        std::array<std::string, PhysicsLayers::kCount> t;
        t[PhysicsLayers::kDefault] = "Default";
        return t;
    }();
    return table;
}
}  // namespace

void PhysicsLayers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        throw std::invalid_argument("PhysicsLayers::define: layer " + std::to_string(layer) +
                                    " is out of range; use 0 to 15");
    }
    if (name.empty()) {
        throw std::invalid_argument("PhysicsLayers::define: give the layer a name");
    }
    names()[layer] = std::move(name);
}

int PhysicsLayers::nameToLayer(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
        // Undefined layers hold empty names, so an empty query would otherwise match the first of
        // them. If two layers share a name, the lower number wins.
        if (!name.empty() && names()[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& PhysicsLayers::layerToName(int layer) {
    // The result is a reference, so the fallback must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[layer] : none;
}

uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> list) {
    uint32_t bits = 0;
    for (std::string_view name : list) {
        int layer = nameToLayer(name);
        if (layer < 0) {
            throw std::invalid_argument("PhysicsLayers::mask: no layer is named \"" + std::string(name) +
                                        "\"; define it with PhysicsLayers::define first");
        }
        // Layers 1 and 3 give 2 | 8 = 10; a repeated name changes nothing.
        bits |= bit(layer);
    }
    return bits;
}

}  // namespace eng
