// Shaping cases of the Persian text shaper: letter forms, ligatures, mixed lines, line breaks, bad input.
#include "ui/PersianShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ui/LanguageTextTable.h"
#include "ui/Utf8.h"

namespace {

struct ShapingCase {
    const char* name;
    std::string input;     // logical order
    std::string expected;  // display order, presentation forms written as escapes
};

// Test names already say which case failed; print the name rather than the bytes.
void PrintTo(const ShapingCase& c, std::ostream* os) {
    *os << c.name;
}

// Expected forms are read off the Unicode presentation form blocks; a comment gives the letters in
// display order (left to right on screen).
const std::vector<ShapingCase> kCases = {
    {"AloneLetterTakesItsIsolatedForm", "ب", "\uFE8F"},
    {"TwoJoiningLettersTakeInitialAndFinal", "بب", "\uFE90\uFE91"},
    {"LetterBetweenJoinersTakesItsMedialForm", "ببب", "\uFE90\uFE92\uFE91"},
    // dal joins only the letter before it, so the beh after it stands alone
    {"NonJoiningLetterBreaksTheWord", "بدب", "\uFE8F\uFEAA\uFE91"},
    {"RightJoiningLetterAtTheStartIsIsolated", "دب", "\uFE8F\uFEA9"},
    // peh, tcheh, jeh, gaf, keheh and Farsi yeh live in Presentation Forms-A only
    {"PersianLettersTakeTheirFormsFromFormsA", "پچژگکی", "\uFBFD\uFB91\uFB94\uFB8B\uFB7D\uFB58"},
    {"FarsiYehAloneIsIsolated", "ی", "\uFBFC"},
    {"KehehAloneIsIsolated", "ک", "\uFB8E"},
    {"ShapedTextComesBackAsItIs", "\uFB8E1", "\uFB8E1"},
    {"ALineWithShapedAndPlainLettersIsLeftAsItIs", "\uFE90\uFE91 ب", "\uFE90\uFE91 ب"},
    {"OnlyTheShapedLineOfATextIsLeft", "\uFE90\uFE91\nبد", "\uFE90\uFE91\n\uFEAA\uFE91"},
    {"LamAlefBecomesOneLigature", "لا", "\uFEFB"},
    {"LamAlefAfterAJoinerTakesTheFinalLigature", "سلام", "\uFEE1\uFEFC\uFEB3"},
    {"LamAlefMaddaLigature", "لآ", "\uFEF5"},
    {"LamAlefHamzaLigatures", "لأ لإ", "\uFEF9 \uFEF7"},
    // the ZWNJ in می‌خواهم keeps yeh and khah apart and is not drawn
    {"ZwnjSeparatesLettersAndIsDropped", "می\u200Cخواهم", "\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7\uFBFD\uFEE3"},
    {"ZwjJoinsAndIsDropped", "ب\u200D", "\uFE91"},
    {"TatweelJoinsOnBothSides", "بـب", "\uFE90\u0640\uFE91"},
    {"MarkDoesNotBreakTheJoinAndFollowsItsLetter", "بَب", "\uFE90\uFE91\u064E"},
    {"TanweenStaysOnItsAlef", "لطفاً", "\uFE8E\u064B\uFED4\uFEC4\uFEDF"},
    {"LatinDigitsKeepTheirOrder", "سطح 12", "12 \uFEA2\uFEC4\uFEB3"},
    {"PersianDigitsKeepTheirOrder", "سطح ۱۲", "۱۲ \uFEA2\uFEC4\uFEB3"},
    {"LatinWordBetweenPersianWordsKeepsItsOrder", "بب Vikings بب", "\uFE90\uFE91 Vikings \uFE90\uFE91"},
    {"MixedLatinAndDigitsKeepTheirOrder", "بب Level 3 بب", "\uFE90\uFE91 Level 3 \uFE90\uFE91"},
    // A Latin name that starts a Persian line is read first, so it stands at the right end.
    {"LatinNameOpeningALineStandsAtItsRightEnd", "Dariush برد!", "!\uFEA9\uFEAE\uFE91 Dariush"},
    {"LatinNameOfSeveralWordsOpeningALineKeepsItsWordOrder", "Anna Maria برد!",
     "!\uFEA9\uFEAE\uFE91 Anna Maria"},
    {"LatinNameClosingALineStandsAtItsLeftEnd", "نوبت Ava", "Ava \uFE96\uFE91\uFEEE\uFEE7"},
    {"PunctuationAfterALatinNameFollowsTheLine", "Ava، بب", "\uFE90\uFE91 \u060CAva"},
    {"QuestionMarkAtTheEndGoesToTheLeft", "بب?", "?\uFE90\uFE91"},
    {"ArabicQuestionMarkAtTheEndGoesToTheLeft", "بب؟", "\u061F\uFE90\uFE91"},
    {"NeutralsBetweenPersianWordsFollowTheLine", "بب, بب", "\uFE90\uFE91 ,\uFE90\uFE91"},
    {"BracketsAroundPersianAreMirrored", "(بب)", "(\uFE90\uFE91)"},
    {"GuillemetsAroundPersianAreMirrored", "«بب»", "«\uFE90\uFE91»"},
    {"NumberWithPercentKeepsItsOrder", "بب 50%", "50% \uFE90\uFE91"},
    {"EachLineIsShapedOnItsOwn", "بب\nبد", "\uFE90\uFE91\n\uFEAA\uFE91"},
    {"LineWithoutPersianInAPersianTextStays", "Hello (1)\nبب", "Hello (1)\n\uFE90\uFE91"},
    {"EmptyLinesStay", "\nبب\n", "\n\uFE90\uFE91\n"},
    {"CarriageReturnStaysAtTheLineEnd", "بب\r\nبب", "\uFE90\uFE91\r\n\uFE90\uFE91"},
    {"TextWithoutPersianIsUnchanged", "Level 12 (Knights)!\n\tdone?", "Level 12 (Knights)!\n\tdone?"},
    {"PersianDigitsAloneAreUnchanged", "۱۲۳", "۱۲۳"},
    {"ZwnjWithoutPersianIsUnchanged", "a\u200Cb", "a\u200Cb"},
    {"EmptyTextIsEmpty", "", ""},
    {"InvalidBytesWithoutPersianAreUnchanged", "ab\xFF\xC0", "ab\xFF\xC0"},
    {"InvalidByteInAPersianLineBecomesReplacement", "بب\xFF", "\uFFFD\uFE90\uFE91"},
    {"TruncatedSequenceBreaksTheJoin", "ب\xD8", "\uFFFD\uFE8F"},
    {"OverlongSequenceIsReplaced", "ب\xC0\xAF", "\uFFFD\uFFFD\uFE8F"},
    {"EncodedSurrogateIsReplaced", "\xED\xA0\x80ب", "\uFE8F\uFFFD\uFFFD\uFFFD"},
};

class PersianShaperCases : public testing::TestWithParam<ShapingCase> {};

TEST_P(PersianShaperCases, ShapesToTheDisplayForm) {
    EXPECT_EQ(PersianShaper::Shape(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PersianShaper, PersianShaperCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShapingCase>& info) { return info.param.name; });

bool isValidUtf8(const std::string& s) {
    return Utf8::Encode(Utf8::Decode(s)) == s;
}

TEST(PersianShaper, AnyTwoBytesAfterAPersianLetterGiveValidUtf8) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // A line break would start a line without Persian, which comes back byte for byte.
            if (a == '\n' || b == '\n')
                continue;
            const std::string input = std::string("ب") + static_cast<char>(a) + static_cast<char>(b);
            const std::string shaped = PersianShaper::Shape(input);
            ASSERT_TRUE(isValidUtf8(shaped)) << "bytes " << a << " " << b;
        }
    }
}

TEST(PersianShaper, ShapedLineHoldsOneGlyphPerLetterExceptLigatures) {
    // سلام دنیا: seven letters and a space, lam and alef drawn as one
    EXPECT_EQ(Utf8::Decode(PersianShaper::Shape("سلام دنیا")).size(), 8u);
}

TEST(PersianShaper, EveryShippedTextShapedTwiceIsTheSameAsShapedOnceAndTheSlipIsCounted) {
    for (const LanguageTextPackage& package : LanguageTextTable::Load(std::string(DC_ASSET_DIR) + "/lang")) {
        for (const LanguageText& entry : package.languageTexts) {
            const std::string once = PersianShaper::Shape(entry.text);
            PersianShaper::ResetShapedAgainCount();
            EXPECT_EQ(PersianShaper::Shape(once), once) << TextTypeName(package.textType);
            size_t shapedLines = 0;  // each line of the text is one slip
            for (size_t start = 0; start <= once.size();) {
                const size_t end = std::min(once.find('\n', start), once.size());
                shapedLines += PersianShaper::IsShaped(once.substr(start, end - start));
                start = end + 1;
            }
            EXPECT_EQ(PersianShaper::ShapedAgainCount(), shapedLines) << TextTypeName(package.textType);
            EXPECT_FALSE(PersianShaper::IsShaped(entry.text)) << "the table holds plain letters";
        }
    }
    PersianShaper::ResetShapedAgainCount();
}

TEST(PersianShaper, DigitsAndNumberSignsAreNotPersianLetters) {
    EXPECT_TRUE(PersianShaper::IsPersian(U'ب'));
    EXPECT_TRUE(PersianShaper::IsPersian(0xFB8E));
    EXPECT_TRUE(PersianShaper::IsPersian(0xFEFC));
    EXPECT_FALSE(PersianShaper::IsPersian(U'۴'));
    EXPECT_FALSE(PersianShaper::IsPersian(U'٤'));
    EXPECT_FALSE(PersianShaper::IsPersian(U'4'));
    EXPECT_FALSE(PersianShaper::IsPersian(0xFEFF));
}

}  // namespace
