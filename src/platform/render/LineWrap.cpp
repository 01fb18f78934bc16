// Word wrap in either reading direction.
#include "platform/render/LineWrap.h"

#include <algorithm>

namespace eng {

namespace {

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x200C;
}

std::vector<CodePoints> wrapLeftToRight(const CodePoints& line, int widthPixels,
                                        const std::function<int(const CodePoints&)>& measure) {
    std::vector<CodePoints> wrapped;
    CodePoints current;
    size_t i = 0;
    while (i < line.size()) {
        // Next word with the spaces before it.
        size_t end = i;
        while (end < line.size() && isSpace(line[end])) {
            ++end;
        }
        while (end < line.size() && !isSpace(line[end])) {
            ++end;
        }
        CodePoints candidate = current;
        candidate.insert(candidate.end(), line.begin() + i, line.begin() + end);
        if (!current.empty() && measure(candidate) > widthPixels) {
            wrapped.push_back(current);
            current.clear();
            size_t start = i;
            while (start < end && isSpace(line[start])) {
                ++start;
            }
            current.insert(current.end(), line.begin() + start, line.begin() + end);
        } else {
            current = std::move(candidate);
        }
        i = end;
    }
    wrapped.push_back(current);
    return wrapped;
}

}  // namespace

std::vector<CodePoints> WrapLine(const CodePoints& line, int widthPixels,
                                 const std::function<int(const CodePoints&)>& measure, bool fromRightEnd) {
    if (!fromRightEnd) {
        return wrapLeftToRight(line, widthPixels, measure);
    }
    // Wrapped from its right end: the reversed line wrapped as usual, each piece turned back.
    const CodePoints reversed(line.rbegin(), line.rend());
    const auto measureReversed = [&measure](const CodePoints& piece) {
        return measure(CodePoints(piece.rbegin(), piece.rend()));
    };
    std::vector<CodePoints> wrapped = wrapLeftToRight(reversed, widthPixels, measureReversed);
    for (CodePoints& piece : wrapped) {
        std::reverse(piece.begin(), piece.end());
    }
    return wrapped;
}

}  // namespace eng
