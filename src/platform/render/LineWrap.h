// Breaking one line of text in display order into lines no wider than a width, at spaces.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

using CodePoints = std::vector<uint32_t>;

// Greedy word wrap: each line takes as many whole words as fit in `widthPixels` (a single word wider than
// that stands alone), the spaces at a break are dropped. `measure` gives a run's width in pixels.
// A line that reads right to left (`fromRightEnd`) is held in display order with its first word at the
// right: its first line then takes the words from the right end, so the lines still read top to bottom.
// A Latin name or a number inside such a line is read left to right, and its words are taken in that order.
std::vector<CodePoints> WrapLine(const CodePoints& line, int widthPixels,
                                 const std::function<int(const CodePoints&)>& measure, bool fromRightEnd);

}  // namespace eng
