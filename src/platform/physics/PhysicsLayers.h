// Named physics layers (up to 16, Box2D's category bits) and the masks built from their names, as a
// project-wide table the game fills in at start-up ("Characters" and the like).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class PhysicsLayers {
public:
    static constexpr int kCount = 16;
    static constexpr int kDefault = 0;

    // Names a layer (0..15). Throws std::invalid_argument for an index out of range or an empty name.
    static void define(int layer, std::string name);
    // The layer of that name, or -1 when no layer has it.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);
    // The category bits of the named layers. Throws std::invalid_argument naming an unknown layer, so a
    // typo in a layer name fails loudly instead of making every ray miss.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static uint32_t mask(std::string_view name) { return mask({name}); }
    static constexpr uint32_t bit(int layer) { return 1u << layer; }
    static constexpr uint32_t kAll = 0xFFFFu;
};

}  // namespace eng
