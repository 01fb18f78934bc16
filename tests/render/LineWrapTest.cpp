// Word wrap of a line in display order, for text that reads left to right and right to left.
#include "platform/render/LineWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

eng::CodePoints Points(const std::string& ascii) {
    return eng::CodePoints(ascii.begin(), ascii.end());
}

std::vector<std::string> Wrapped(const std::string& line, int width, bool fromRightEnd) {
    // Every character is 10 pixels wide.
    const auto measure = [](const eng::CodePoints& run) { return static_cast<int>(run.size()) * 10; };
    std::vector<std::string> lines;
    for (const eng::CodePoints& piece : eng::WrapLine(Points(line), width, measure, fromRightEnd))
        lines.emplace_back(piece.begin(), piece.end());
    return lines;
}

TEST(LineWrap, ALeftToRightLineBreaksAfterItsLeftWords) {
    EXPECT_EQ(Wrapped("one two three", 80, false), (std::vector<std::string>{"one two", "three"}));
}

TEST(LineWrap, ARightToLeftLineBreaksAfterItsRightWordsSoItStillReadsTopToBottom) {
    // Display order of a right-to-left sentence whose first word is "eno": the first line holds the words
    // at the right end, each line keeps its display order.
    EXPECT_EQ(Wrapped("eerht owt eno", 80, true), (std::vector<std::string>{"owt eno", "eerht"}));
}

TEST(LineWrap, AWordWiderThanTheWidthStandsAloneAndALineThatFitsStaysWhole) {
    EXPECT_EQ(Wrapped("a verylongword b", 50, false), (std::vector<std::string>{"a", "verylongword", "b"}));
    EXPECT_EQ(Wrapped("a verylongword b", 50, true), (std::vector<std::string>{"b", "verylongword", "a"}));
    EXPECT_EQ(Wrapped("short", 80, true), (std::vector<std::string>{"short"}));
}

}  // namespace
