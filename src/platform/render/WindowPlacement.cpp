// Fitting a remembered window placement onto the displays of this start.
#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace eng {
namespace {

// No real display is larger; keeps the sums below far from overflowing.
constexpr int kLargestSide = 1 << 15;

// Turns a saved placement, or the default one, into a size and position that fit one display. The
// display is settled first, then the size, then the position, because centring and the offset
// limits both depend on the final size. sideWithin handles one side and offsetWithin one offset,
// so width and height, or x and y, follow the same rules.
int sideWithin(int side, int fallback, int minimum, int available) {
    const int wanted = side > 0 ? side : fallback;
    const int largest = std::clamp(available, 1, kLargestSide);
    // The minimum gives way to a small display, since std::clamp needs a low bound no greater than
    // the high one: 400 available pixels with a minimum of 480 give 400.
    return std::clamp(wanted, std::min(minimum, largest), largest);
}

int offsetWithin(int offset, int side, int available) {
    // With 1920 available and a side of 1280, an offset of 900 becomes 640.
    return std::clamp(offset, 0, std::max(0, available - side));
}

}  // namespace

WindowPlacement WindowPlacement::fit(const std::optional<WindowPlacement>& saved,
                                     const std::vector<DisplayArea>& displays) {
    WindowPlacement placement = saved.value_or(WindowPlacement{});
    if (displays.empty()) {
        placement.display = 0;
        placement.x = placement.y = 0;
        placement.width = sideWithin(placement.width, kDefaultWidth, kMinWidth, kLargestSide);
        placement.height = sideWithin(placement.height, kDefaultHeight, kMinHeight, kLargestSide);
        return placement;
    }
    const bool displayKnown =
        saved && placement.display >= 0 && placement.display < static_cast<int>(displays.size());
    if (!displayKnown) {
        placement.display = 0;
    }
    const DisplayArea& area = displays[static_cast<std::size_t>(placement.display)];
    placement.width = sideWithin(placement.width, kDefaultWidth, kMinWidth, area.width);
    placement.height = sideWithin(placement.height, kDefaultHeight, kMinHeight, area.height);
    // An offset saved for another display is replaced, while the saved size is still used.
    if (!displayKnown) {
        placement.x = std::max(0, (area.width - placement.width) / 2);
        placement.y = std::max(0, (area.height - placement.height) / 2);
    }
    placement.x = offsetWithin(placement.x, placement.width, area.width);
    placement.y = offsetWithin(placement.y, placement.height, area.height);
    return placement;
}

}  // namespace eng
