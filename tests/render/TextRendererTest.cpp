// Labels through the font chain: Latin and Persian glyphs draw, missing glyphs and fonts are skipped
// with one warning, rendered text is cached.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenScene.h"
#include "platform/core/Paths.h"
#include "platform/render/Label.h"
#include "platform/render/TextRenderer.h"

namespace {

using dc::test::OffscreenScene;

// "سلام دنیا" and "پرچم گروه" in presentation forms, display order; the second uses the Persian
// letters that exist only as Presentation Forms-A (peh, tcheh, gaf).
const char* const kPersian = "\uFE8E\uFBFE\uFEE7\uFEA9 \uFEE1\uFEFC\uFEB3";
const char* const kPersianFormsA = "\uFEE9\uFEED\uFEAE\uFB94 \uFEE2\uFB7C\uFEAE\uFB58";

eng::Label& addLabel(eng::Node& parent, eng::Vec3 at, const std::string& text, float size = 40) {
    eng::Node& n = parent.createChild("Label");
    n.setLocalPosition(at);
    auto& l = n.addComponent<eng::Label>();
    l.text = text;
    l.fontSize = size;
    l.color = eng::Color::white();
    return l;
}

TEST(TextRenderer, DrawsAPersianLabelInPresentationFormsWithVisibleGlyphs) {
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    addLabel(canvas, {640, 200, 0}, kPersian);
    addLabel(canvas, {640, 500, 0}, kPersianFormsA).font = "Bold";
    scene.draw();
    EXPECT_GT(scene.countBright(440, 160, 400, 80), 400);
    EXPECT_GT(scene.countBright(440, 460, 400, 80), 400);
    EXPECT_EQ(scene.renderer().text().missingGlyphs().size(), 0u);
    EXPECT_EQ(scene.warningsContaining("glyph"), 0);
}

TEST(TextRenderer, FindsEveryGlyphOfTheCoveredRangesInTheDefaultChains) {
    eng::TextRenderer text;
    std::string sample = "Az09.,!?%+-:()";
    for (uint32_t cp : {0x0627u, 0x06AFu, 0x06CCu, 0x06F1u, 0xFB56u, 0xFB57u, 0xFB58u, 0xFB59u, 0xFB7Au,
                        0xFB8Au, 0xFB8Eu, 0xFB92u, 0xFBFCu, 0xFE8Du, 0xFEFBu, 0xFEFCu}) {
        char buf[5] = {};
        // Three-byte UTF-8 is enough for these code points.
        if (cp < 0x800) {
            buf[0] = static_cast<char>(0xC0 | (cp >> 6));
            buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            buf[0] = static_cast<char>(0xE0 | (cp >> 12));
            buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        sample += buf;
    }
    for (const char* chain : {"Regular", "Bold"}) {
        SDL_Surface* s = text.renderSurface({.text = sample, .chain = chain, .pixelSize = 24});
        ASSERT_NE(s, nullptr) << chain;
        SDL_FreeSurface(s);
        EXPECT_TRUE(text.missingGlyphs().empty()) << chain;
    }
}

TEST(TextRenderer, SkipsAGlyphNoFontHasWithOneWarningAndDrawsTheRest) {
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    // U+0E01 (Thai) and U+1F600 (an emoji) are in neither Noto Sans nor Noto Sans Arabic.
    addLabel(canvas, {640, 200, 0}, "A\u0E01B\U0001F600C");
    addLabel(canvas, {640, 400, 0}, "\u0E01 again");
    scene.draw();
    scene.draw();
    EXPECT_EQ(scene.renderer().text().missingGlyphs().count(0x0E01), 1u);
    EXPECT_EQ(scene.renderer().text().missingGlyphs().count(0x1F600), 1u);
    EXPECT_EQ(scene.warningsContaining("U+0E01"), 1);
    EXPECT_EQ(scene.warningsContaining("U+1F600"), 1);
    EXPECT_GT(scene.countBright(560, 170, 160, 60), 150);  // A, B and C still drew
}

TEST(TextRenderer, FallsBackToTheNextFontOfTheChainWhenAFontFileIsMissing) {
    OffscreenScene scene;
    scene.renderer().text().setChain("Broken", {"NoSuchFont.ttf", "NotoSans-Regular.ttf"});
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "Hello");
    l.font = "Broken";
    scene.draw();
    EXPECT_EQ(scene.warningsContaining("NoSuchFont.ttf"), 1);
    EXPECT_GT(scene.countBright(560, 330, 160, 60), 150);
}

TEST(TextRenderer, DrawsNothingAndDoesNotCrashWhenNoFontOfTheChainExists) {
    OffscreenScene scene;
    scene.renderer().text().setChain("Gone", {"Missing-A.ttf", "Missing-B.ttf"});
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "Hello");
    l.font = "Gone";
    scene.draw();
    EXPECT_EQ(scene.countBright(0, 0, 1280, 720), 0);
    EXPECT_EQ(scene.warningsContaining("Missing-A.ttf"), 1);
}

TEST(TextRenderer, RendersALabelOnceAndReusesTheTextureWhileItIsUnchanged) {
    OffscreenScene scene;
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "Score 10");
    scene.draw();
    scene.draw();
    EXPECT_EQ(scene.renderer().text().cachedCount(), 1u);
    l.color = eng::Color(1, 1, 1, 0.5f);  // alpha is applied when drawing: still the same texture
    scene.draw();
    EXPECT_EQ(scene.renderer().text().cachedCount(), 1u);
    l.text = "Score 11";
    scene.draw();
    EXPECT_EQ(scene.renderer().text().cachedCount(), 2u);
}

TEST(TextRenderer, DropsCachedTextThatHasNotBeenDrawnForAWhile) {
    OffscreenScene scene;
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "Timer 5");
    scene.draw();
    l.text = "Timer 4";
    // "A while" counts frames drawn: the label moves a little so that every frame is drawn.
    for (int i = 0; i < 400; ++i) {
        l.node().setLocalPosition({640.0f + static_cast<float>(i % 2), 360, 0});
        scene.harness().advanceFrames(1);
    }
    EXPECT_EQ(scene.renderer().text().cachedCount(), 1u);
}

eng::TextRequest textRequest(const std::string& text) {
    eng::TextRequest r;
    r.text = text;
    r.pixelSize = 40;
    return r;
}

TEST(TextRenderer, KeepsItsImagesWithinTheBudgetByFreeingTheLeastRecentlyDrawnUnkeptFirst) {
    OffscreenScene scene;
    eng::TextRenderer& text = scene.renderer().text();
    const eng::TextImage& one = text.image(textRequest("Label 0"));
    const size_t each = static_cast<size_t>(one.width) * static_cast<size_t>(one.height) * 4;
    ASSERT_GT(each, 0u);
    EXPECT_EQ(text.cachedBytes(), each);
    text.keep(textRequest("Kept"));  // a dialog's text made ready before it shows
    const size_t budget = text.cachedBytes() + 2 * each + each / 2;  // the kept text and three labels
    text.setBudget(budget);
    for (int i = 1; i <= 8; ++i) {
        text.endFrame();
        text.endFrame();
        text.image(textRequest("Label " + std::to_string(i)));
        ASSERT_LE(text.cachedBytes(), budget) << i;
    }
    // The kept text and the three drawn last are left; "Label 1" (drawn before them) went first.
    EXPECT_EQ(text.cachedCount(), 4u);
    const size_t before = text.cachedCount();
    text.image(textRequest("Kept"));
    text.image(textRequest("Label 8"));
    EXPECT_EQ(text.cachedCount(), before);  // neither was rendered again
    // Past even the kept text, a budget of nothing frees all but what was drawn on the last two frames.
    text.endFrame();
    text.endFrame();
    text.image(textRequest("Label 8"));
    text.setBudget(0);
    EXPECT_EQ(text.cachedCount(), 1u);
}

TEST(TextRenderer, NeverFreesTextDrawnOnThisOrThePreviousFrameHoweverSmallTheBudget) {
    OffscreenScene scene;
    eng::TextRenderer& text = scene.renderer().text();
    text.setBudget(1);
    for (int frame = 0; frame < 5; ++frame) {
        const eng::TextImage& a = text.image(textRequest("Coins 120"));
        const SDL_Texture* first = a.texture;
        text.image(textRequest("Energy 5"));
        EXPECT_EQ(text.image(textRequest("Coins 120")).texture, first);  // not rendered again this frame
        text.endFrame();
    }
    EXPECT_EQ(text.cachedCount(), 2u);
}

struct WindowCase {
    int width, height;
    size_t preparedTexts;  // the rest size and the overshoot of a growing dialog
};

class PreparedTextAtWindowSize : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PreparedTextAtWindowSize, IsRenderedAtNoMoreThanTwiceTheLayoutSoTheOvershootSharesTheRestRaster) {
    const WindowCase c = GetParam();
    OffscreenScene scene(c.width, c.height);
    eng::Node& canvas = scene.addCanvas();
    auto templ = std::make_unique<eng::Node>("Dialog");
    addLabel(*templ, {0, 0, 0}, "Victory!");
    templ->setActive(false);
    scene.draw();
    scene.renderer().prepare(*templ);
    EXPECT_EQ(scene.renderer().text().cachedCount(), c.preparedTexts);
    // Shown growing past its size: both frames are drawn from what was made ready.
    eng::Node& shown = eng::Node::instantiate(*templ, canvas, {640, 360, 0});
    shown.setActive(true);
    shown.setLocalScale({1.2f, 1.2f, 1});
    scene.draw();
    shown.setLocalScale({1, 1, 1});
    scene.draw();
    EXPECT_EQ(scene.renderer().text().cachedCount(), c.preparedTexts);
    EXPECT_GT(scene.countBright(0, 0, c.width, c.height), 100) << "the label is drawn";
}

INSTANTIATE_TEST_SUITE_P(Windows, PreparedTextAtWindowSize,
                         ::testing::Values(WindowCase{1280, 720, 2}, WindowCase{2560, 1440, 1}));

// A label scaled by a tween asks for a new pixel size every frame: the faces of sizes no longer drawn
// are closed, and the one drawn now keeps working.
TEST(TextRenderer, ClosesTheFontFacesOfSizesNoLongerDrawn) {
    OffscreenScene scene;
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "Level 12");
    for (int size = 10; size < 90; ++size) {
        l.fontSize = static_cast<float>(size);
        scene.draw();
    }
    EXPECT_GT(scene.renderer().text().openFontCount(), eng::TextRenderer::kKeptFonts);
    // "No longer drawn" counts frames drawn: the label moves a little so that every frame is drawn.
    for (int i = 0; i < 400; ++i) {
        l.node().setLocalPosition({640.0f + static_cast<float>(i % 2), 360, 0});
        scene.draw();
    }
    EXPECT_LE(scene.renderer().text().openFontCount(), eng::TextRenderer::kKeptFonts);
    l.text = "Level 13";  // a new text at the current size still draws
    scene.draw();
    EXPECT_GT(scene.countBright(0, 0, 1280, 720, 0), 0);
}

struct AlignCase {
    eng::TextAlign align;
    int brightLeftOfAnchor;  // -1: none, 1: some
    int brightRightOfAnchor;
};

class LabelAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelAlignment, PlacesTheTextOnTheRightSideOfItsAnchor) {
    OffscreenScene scene;
    eng::Label& l = addLabel(scene.addCanvas(), {640, 360, 0}, "WWWW");
    l.align = GetParam().align;
    scene.draw();
    const int left = scene.countBright(440, 330, 195, 60);
    const int right = scene.countBright(645, 330, 195, 60);
    EXPECT_EQ(left > 0, GetParam().brightLeftOfAnchor > 0);
    EXPECT_EQ(right > 0, GetParam().brightRightOfAnchor > 0);
}

INSTANTIATE_TEST_SUITE_P(Aligns, LabelAlignment,
                         ::testing::Values(AlignCase{eng::TextAlign::Left, -1, 1},
                                           AlignCase{eng::TextAlign::Center, 1, 1},
                                           AlignCase{eng::TextAlign::Right, 1, -1}));

TEST(TextRenderer, WrapsTextAtTheLabelsMaximumWidth) {
    eng::TextRenderer text;
    SDL_Surface* one = text.renderSurface({.text = "one two three four", .pixelSize = 20});
    SDL_Surface* wrapped =
        text.renderSurface({.text = "one two three four", .pixelSize = 20, .wrapPixels = 80});
    ASSERT_NE(one, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->w, 80);
    EXPECT_GE(wrapped->h, one->h * 2);
    SDL_FreeSurface(one);
    SDL_FreeSurface(wrapped);
}

// How much ink each column of a text surface holds (the sum of its alpha), left to right.
std::vector<int> columnInk(SDL_Surface* s) {
    std::vector<int> ink(static_cast<size_t>(s->w), 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            ink[static_cast<size_t>(x)] += static_cast<int>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    return ink;
}

// How far `part` (ink by column) is from the columns of `whole` that start at `from`: 0 when the same.
double inkDistance(const std::vector<int>& whole, size_t from, const std::vector<int>& part) {
    long difference = 0, total = 0;
    for (size_t x = 0; x < part.size(); ++x) {
        difference += std::abs(whole[from + x] - part[x]);
        total += part[x];
    }
    return total > 0 ? static_cast<double>(difference) / static_cast<double>(total) : 1.0;
}

struct Placement {
    int left = -1, right = -1;  // the word's first and last column + 1 in the line
    int lineWidth = 0;
};

// Where a Latin word lands in a drawn line: the columns that match its own drawing best. (Glyphs after a
// space may sit a fraction of a pixel off, so the match need not be exact.)
Placement whereDrawn(eng::TextRenderer& text, const std::string& line, const std::string& word) {
    Placement at;
    SDL_Surface* whole = text.renderSurface({.text = line, .pixelSize = 32});
    SDL_Surface* alone = text.renderSurface({.text = word, .pixelSize = 32});
    if (whole != nullptr && alone != nullptr && alone->w <= whole->w) {
        const std::vector<int> wholeInk = columnInk(whole), aloneInk = columnInk(alone);
        double bestDistance = 2;
        for (size_t from = 0; from + aloneInk.size() <= wholeInk.size(); ++from) {
            const double d = inkDistance(wholeInk, from, aloneInk);
            if (d < bestDistance) {
                bestDistance = d;
                at.left = static_cast<int>(from);
            }
        }
        EXPECT_LT(bestDistance, 0.3) << word << " is not drawn as itself in the line";
        at.right = at.left + alone->w;
        at.lineWidth = whole->w;
    }
    if (whole == nullptr || alone == nullptr)
        ADD_FAILURE() << "nothing drawn for " << word;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(alone);
    return at;
}

// "Dariush برد!" and "نوبت Ava" in display order: a Persian reader starts at the right end, so the name
// that opens the first sentence stands there, and the one that closes the second at the left.
TEST(TextRenderer, DrawsTheLatinNameOfAShapedPersianLineWhereTheDisplayOrderPutsIt) {
    eng::TextRenderer text;
    const Placement opening = whereDrawn(text, "!\uFEA9\uFEAE\uFE91 Dariush", "Dariush");
    EXPECT_GT(opening.left, 0);
    EXPECT_NEAR(opening.right, opening.lineWidth, 3) << "the name that opens the sentence ends the line";
    const Placement closing = whereDrawn(text, "Ava \uFE96\uFE91\uFEEE\uFEE7", "Ava");
    EXPECT_NEAR(closing.left, 0, 3) << "the name that closes the sentence starts the line";
    EXPECT_LT(closing.right, closing.lineWidth / 2);
}

TEST(TextRenderer, KeepsDrawingWhenAnotherTextRendererGoesAway) {
    OffscreenScene scene;
    { eng::TextRenderer other; }  // must not shut the font library down under the scene's renderer
    addLabel(scene.addCanvas(), {640, 360, 0}, "Still here");
    scene.draw();
    EXPECT_GT(scene.countBright(520, 330, 240, 60), 150);
}

TEST(TextRenderer, DecodesUtf8AndDropsBrokenBytes) {
    EXPECT_EQ(eng::TextRenderer::decodeUtf8("a\xD9\xBE"), (std::vector<uint32_t>{'a', 0x067E}));
    EXPECT_EQ(eng::TextRenderer::decodeUtf8("\xEF\xAD\x96"), (std::vector<uint32_t>{0xFB56}));
    EXPECT_EQ(eng::TextRenderer::decodeUtf8("x\xFFy\xD9"), (std::vector<uint32_t>{'x', 'y'}));
}

}  // namespace
