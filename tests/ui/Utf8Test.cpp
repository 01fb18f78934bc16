// Decoding and encoding of UTF-8, with the replacement of malformed input.
#include "ui/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs Utf8::Decode over a table of byte strings, then checks Encode on valid text and on code
// points it cannot hold. Malformed input becomes U+FFFD: a truncated sequence gives one for its
// whole valid start, while overlong forms, surrogates and values past the last code point give one
// per byte. Valid text survives decoding and encoding unchanged.
struct DecodeCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// Test names already say which case failed; print the name rather than the bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<DecodeCase> kDecodeCases = {
    {"AsciiStaysAscii", "ab", U"ab"},
    {"TwoThreeAndFourByteSequences", "\xD8\xA8\xE2\x80\x8C\xF0\x9F\x8F\xB0", U"\u0628\u200C\U0001F3F0"},
    {"StrayContinuationByte", "a\x80z", U"a\uFFFDz"},
    {"TruncatedSequenceAtTheEnd", "a\xE2\x80", U"a\uFFFD"},
    {"TruncatedSequenceBeforeAscii", "\xE2\x80z", U"\uFFFDz"},
    {"OverlongTwoByteForm", "\xC1\xBF", U"\uFFFD\uFFFD"},
    {"OverlongThreeByteForm", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"Surrogate", "\xED\xB0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"ByteThatNeverStartsASequence", "\xFE", U"\uFFFD"},
};

class Utf8DecodeCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeCases, DecodesToCodePoints) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8DecodeCases, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Utf8, EncodeIsTheInverseOfDecodeForValidText) {
    const std::string text = "Dots & Castles \xD9\x82\xD9\x84\xD8\xB9\xD9\x87 \xF0\x9F\x8F\xB0";
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
}

TEST(Utf8, EncodeReplacesCodePointsUtf8CannotHold) {
    // 0xD800 is a surrogate and 0x110000 is one past the last code point, so each becomes the
    // three bytes of U+FFFD while the "a" between them stays. The expected literal is split
    // because the "a" would otherwise be read as another digit of the hex escape.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, 'a', 0x110000}),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
}

}  // namespace
