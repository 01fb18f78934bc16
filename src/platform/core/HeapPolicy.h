// How the C library's allocator gives memory back to the system. The game's large blocks (pictures,
// text images, decoded sounds, a frame's temporary surfaces) come and go with scenes and dialogs; by
// default glibc raises its threshold for mapping a block on its own to the largest block freed (up to
// 32 MB), after which such blocks are carved from the heap and their pages stay resident once freed.
#pragma once

#include <cstddef>

namespace eng {

class HeapPolicy {
public:
    // Blocks from this size on are always mapped on their own and returned to the system when freed.
    static constexpr std::size_t kOwnMappingFrom = 128 * 1024;

    // Fixes the threshold (no effect outside glibc). Called once at start, before the first picture.
    static void returnLargeBlocks();
};

}  // namespace eng
