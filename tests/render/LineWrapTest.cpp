// Word wrap of a line in display order, for text that reads left to right and right to left.
#include "platform/render/LineWrap.h"

#include <gtest/gtest.h>

#include <ostream>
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

std::vector<std::u32string> WrappedRightToLeft(const std::u32string& line, int width) {
    const auto measure = [](const eng::CodePoints& run) { return static_cast<int>(run.size()) * 10; };
    std::vector<std::u32string> lines;
    for (const eng::CodePoints& piece :
         eng::WrapLine(eng::CodePoints(line.begin(), line.end()), width, measure, true))
        lines.emplace_back(piece.begin(), piece.end());
    return lines;
}

struct MixedLineCase {
    const char* name;
    std::u32string line;  // display order
    int width;
    std::vector<std::u32string> expected;  // display order, top line first
};

void PrintTo(const MixedLineCase& c, std::ostream* os) {
    *os << c.name;
}

// Shaped Persian lines ("Anna Maria برد!", "نوبت Anna Maria", "سطح 12 از 20", "سلام دنیا") in display order.
// A Latin name is read left to right inside the right-to-left line: wrapped, its first word comes first.
const std::vector<MixedLineCase> kMixedLines = {
    {"LatinNameOpeningTheSentenceKeepsItsWordOrder",
     U"!\uFEA9\uFEAE\uFE91 Anna Maria",
     60,
     {U"Anna", U"Maria", U"!\uFEA9\uFEAE\uFE91"}},
    {"LatinNameClosingTheSentenceKeepsItsWordOrder",
     U"Anna Maria \uFE96\uFE91\uFEEE\uFEE7",
     60,
     {U"\uFE96\uFE91\uFEEE\uFEE7", U"Anna", U"Maria"}},
    {"LatinNameSharesALineWithPersianWords",
     U"!\uFEA9\uFEAE\uFE91 Anna Maria",
     100,
     {U"Anna Maria", U"!\uFEA9\uFEAE\uFE91"}},
    {"NumbersBetweenPersianWordsStayApart",
     U"20 \uFEAF\uFE8D 12 \uFEA2\uFEC4\uFEB3",
     60,
     {U"12 \uFEA2\uFEC4\uFEB3", U"20 \uFEAF\uFE8D"}},
    {"PersianOnlyLineBreaksAfterItsRightWords",
     U"\uFE8E\uFBFE\uFEE7\uFEA9 \uFEE1\uFEFC\uFEB3",
     40,
     {U"\uFEE1\uFEFC\uFEB3", U"\uFE8E\uFBFE\uFEE7\uFEA9"}},
};

class LineWrapMixedLines : public testing::TestWithParam<MixedLineCase> {};

TEST_P(LineWrapMixedLines, KeepReadingOrderTopToBottom) {
    EXPECT_EQ(WrappedRightToLeft(GetParam().line, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(LineWrap, LineWrapMixedLines, testing::ValuesIn(kMixedLines),
                         [](const testing::TestParamInfo<MixedLineCase>& info) { return info.param.name; });

}  // namespace
