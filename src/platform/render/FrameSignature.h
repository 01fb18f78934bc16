// A fingerprint of everything a frame would draw: the cameras, and every sprite, label and particle with
// the values that reach the screen. Two frames with the same fingerprint show the same picture, so the
// renderer draws and presents a frame only when its fingerprint differs from the last one presented.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class DrawList;
struct DrawItem;

class FrameSignature {
public:
    // Output size and clear colour are part of the picture too.
    static std::uint64_t of(const DrawList& list, int outputWidth, int outputHeight,
                            std::uint32_t clearColor);
    // The whole fingerprint, and one that leaves out the items in ambient motion: those of the given
    // nodes (and their subtrees) or components. Equal `still` fingerprints with different `whole` ones:
    // only the ambient motion changed.
    struct Parts {
        std::uint64_t whole = 0, still = 0;
    };
    static Parts of(const DrawList& list, int outputWidth, int outputHeight, std::uint32_t clearColor,
                    const std::vector<const void*>& ambient);
    // The fingerprint of one item on its own (where it lands on the screen is left to the caller).
    static std::uint64_t ofItem(const DrawItem& item);
};

}  // namespace eng
