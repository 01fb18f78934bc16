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

// Persian and Arabic letters and marks, shaped or not; the digits of that script read left to right.
bool readsRightToLeft(uint32_t cp) {
    const bool arabic =
        (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFC);
    const bool digit = (cp >= 0x0660 && cp <= 0x066C) || (cp >= 0x06F0 && cp <= 0x06F9);
    return arabic && !digit;
}

// Spaces, punctuation and symbols take the direction of the text around them ('%' goes with its number);
// all else that is not Persian (Latin letters, digits) reads left to right. The same split as the shaper's.
bool readsLeftToRight(uint32_t cp) {
    if (readsRightToLeft(cp) || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0xA0 && cp <= 0xBF))
        return false;
    if (cp < 0x80)
        return cp == '%' || (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    return true;
}

// A right-to-left line between display order and reading order (the same steps lead either way): the line
// turned around, then each stretch from one left-to-right character to the last one before the next
// Persian letter turned back, since a Latin name or a number inside the line is read left to right.
CodePoints flipReadingOrder(const CodePoints& line) {
    CodePoints out(line.rbegin(), line.rend());
    for (size_t i = 0; i < out.size(); ++i) {
        if (!readsLeftToRight(out[i]))
            continue;
        size_t last = i;
        for (size_t k = i + 1; k < out.size() && !readsRightToLeft(out[k]); ++k) {
            if (readsLeftToRight(out[k]))
                last = k;
        }
        std::reverse(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(last) + 1);
        i = last;
    }
    return out;
}

}  // namespace

std::vector<CodePoints> WrapLine(const CodePoints& line, int widthPixels,
                                 const std::function<int(const CodePoints&)>& measure, bool fromRightEnd) {
    if (!fromRightEnd) {
        return wrapLeftToRight(line, widthPixels, measure);
    }
    // Wrapped from its right end: the line in reading order wrapped as usual, each piece turned back to
    // display order. Words are taken in the order they are read, so the first word of a Latin name still
    // comes before the second. A line without a Persian letter has no reading order to find: it is
    // turned as a whole.
    const bool persian = std::any_of(line.begin(), line.end(), readsRightToLeft);
    const auto flip = [persian](const CodePoints& text) {
        return persian ? flipReadingOrder(text) : CodePoints(text.rbegin(), text.rend());
    };
    const auto measureFlipped = [&measure, &flip](const CodePoints& piece) { return measure(flip(piece)); };
    std::vector<CodePoints> wrapped = wrapLeftToRight(flip(line), widthPixels, measureFlipped);
    for (CodePoints& piece : wrapped) {
        piece = flip(piece);
    }
    return wrapped;
}

}  // namespace eng
