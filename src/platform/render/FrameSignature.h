// A fingerprint of everything a frame would draw: the cameras, and every sprite, label and particle with
// the values that reach the screen. Two frames with the same fingerprint show the same picture, so the
// renderer draws and presents a frame only when its fingerprint differs from the last one presented.
#pragma once

#include <cstdint>

namespace eng {

class DrawList;
struct DrawItem;

class FrameSignature {
public:
    // Output size and clear colour are part of the picture too.
    static std::uint64_t of(const DrawList& list, int outputWidth, int outputHeight,
                            std::uint32_t clearColor);
    // The fingerprint of one item on its own (where it lands on the screen is left to the caller).
    static std::uint64_t ofItem(const DrawItem& item);
};

}  // namespace eng
