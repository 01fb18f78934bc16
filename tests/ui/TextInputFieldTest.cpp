// Text inputs: focus by tap, committed text, input-method compositions, whole-character Backspace.
#include <gtest/gtest.h>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextInput.h"
#include "support/HeadlessHarness.h"
#include "ui/PersianShaper.h"

namespace {

// Feeds a text input taps, committed text, compositions and keys through a headless engine, then
// checks its text, its label and whether the keyboard is wanted. Each test builds a NameField,
// which places a field around (640, 300) and collects what it submits. Events go to the engine's
// input and take effect when a frame runs, so the tests advance frames before they check, and
// events sent before one shared frame test their order within it. Typed text reaches a field only
// while it has the focus, given by a tap or from code.
struct NameField {
    dc::test::HeadlessHarness h;
    eng::TextInput* field = nullptr;
    eng::Label* label = nullptr;
    std::vector<std::string> submitted;

    NameField() {
        eng::Node& canvas = h.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::Node& n = canvas.createChild("Nickname");
        n.setLocalPosition({640, 300, 0});
        // Centred on the node, the sprite covers 440 to 840 across and 270 to 330 down. The taps
        // that should hit or miss the field, and the area told to the input method, follow from
        // this.
        n.addComponent<eng::Sprite>().size = {400, 60};
        label = &n.createChild("Text").addComponent<eng::Label>();
        field = &n.addComponent<eng::TextInput>();
        field->placeholder = "Your name";
        // Counted in characters and not in bytes; kept small so that a test can reach it with a
        // few letters.
        field->characterLimit = 5;
        // Keeps a pointer to this object, so a NameField must not be copied or moved.
        field->onSubmit.add([this](const std::string& t) { submitted.push_back(t); });
        h.advanceFrames(1);
    }
    // Press and release both arrive before the frame runs, the shortest tap the field has to
    // notice.
    void tap(eng::Vec2 at) {
        h.engine().input().pointerDown(0, at);
        h.engine().input().pointerUp(0, at);
        h.advanceFrames(1);
    }
};

TEST(TextInput, ShowsThePlaceholderUntilFocusedByATap) {
    NameField f;
    EXPECT_EQ(f.label->text, "Your name");
    EXPECT_FALSE(f.h.engine().input().textInputWanted());
    f.tap({640, 300});
    EXPECT_TRUE(f.field->focused());
    EXPECT_TRUE(f.h.engine().input().textInputWanted());
}

TEST(TextInput, AFieldFocusedByTheTapThatShowedItKeepsTheKeyboard) {
    NameField f;
    // A button elsewhere, pressed and released within one frame, shows the field and focuses it.
    eng::Node& button = f.h.root().find("Canvas")->createChild("Button");
    button.setLocalPosition({200, 600, 0});
    auto& area = button.addComponent<eng::TapArea>();
    area.size = {100, 60};
    // The click that calls focus() belongs to a press outside the field, which would normally end
    // the editing. That same press must not take away the focus it has just given.
    area.onClick.add([&f](const eng::Touch&) { f.field->focus(); });
    f.tap({200, 600});
    EXPECT_TRUE(f.field->focused());
    // Two further frames would show a focus that is lost late.
    f.h.advanceFrames(2);
    EXPECT_TRUE(f.field->focused());
    f.h.engine().input().textInput("Zal");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "Zal");
    // A later press elsewhere still ends the editing.
    f.tap({1000, 100});
    EXPECT_FALSE(f.field->focused());
}

// Two fields on one screen (free play's two names): a tap on the second while the first edits moves the
// editing there, and the keyboard stays on for it.
TEST(TextInput, ATapOnASecondFieldMovesTheEditingThereAndKeepsTheKeyboard) {
    NameField f;
    eng::Node& other = f.h.root().find("Canvas")->createChild("Other");
    other.setLocalPosition({640, 450, 0});
    other.addComponent<eng::Sprite>().size = {400, 60};
    other.createChild("Text").addComponent<eng::Label>();
    auto& second = other.addComponent<eng::TextInput>();
    f.h.advanceFrames(1);
    f.tap({640, 300});
    ASSERT_TRUE(f.field->focused());
    // One press ends the editing in the first field and starts it in the second. Whichever field
    // handles it first, the keyboard must still be wanted afterwards.
    f.tap({640, 450});
    EXPECT_FALSE(f.field->focused());
    EXPECT_TRUE(second.focused());
    f.h.advanceFrames(2);
    EXPECT_TRUE(f.h.engine().input().textInputWanted());
    f.h.engine().input().textInput("Omid");
    f.h.advanceFrames(1);
    EXPECT_EQ(second.text, "Omid");
    EXPECT_EQ(f.field->text, "");
    f.tap({1000, 100});
    EXPECT_FALSE(second.focused());
    EXPECT_FALSE(f.h.engine().input().textInputWanted());
}

TEST(TextInput, AppendsCommittedTextUpToTheLimitInWholeCharacters) {
    NameField f;
    f.tap({640, 300});
    f.h.engine().input().textInput("Ali");
    f.h.advanceFrames(1);
    f.h.engine().input().textInput("\xD9\xBE\xDA\xAF\xDA\x86");  // three Persian letters
    f.h.advanceFrames(1);
    // "Ali" leaves room for two of the three letters, and the third is dropped whole. The text is
    // 3 + 2 * 2 = 7 bytes but 5 characters.
    EXPECT_EQ(f.field->text, "Ali\xD9\xBE\xDA\xAF");
    EXPECT_EQ(eng::TextInput::codePointCount(f.field->text), 5u);
}

TEST(TextInput, TellsTheInputMethodWhereTheFieldIs) {
    NameField f;
    f.tap({640, 300});
    // The node's centre less half the sprite: 640 - 200 = 440 and 300 - 30 = 270.
    EXPECT_EQ(f.h.engine().input().textInputAreaTopLeft(), (eng::Vec2{440, 270}));
    EXPECT_EQ(f.h.engine().input().textInputAreaSize(), (eng::Vec2{400, 60}));
}

TEST(TextInput, ShowsTheTextThroughItsDisplayFilter) {
    NameField f;
    f.field->displayFilter = [](const std::string& t) { return "[" + t + "]"; };
    f.tap({640, 300});
    f.h.engine().input().textInput("ab");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "ab");
    // Only the start is compared, because a focused field may show its caret after the text.
    EXPECT_EQ(f.label->text.substr(0, 4), "[ab]");
}

TEST(TextInput, TheCaretStandsAtTheReadingEndOfTheText) {
    NameField f;
    // A limit of 0 doesn't hold back the text typed below.
    f.field->characterLimit = 0;
    f.field->displayFilter = [](const std::string& t) { return PersianShaper::Shape(t); };
    f.field->readsRightToLeft = [](const std::string& t) { return PersianShaper::ReadsRightToLeft(t); };
    f.tap({640, 300});
    f.h.engine().input().textInput("ab");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->displayText(), "ab|") << "Latin goes on to the right";
    // Empties the text but keeps the focus, so the next typed text still arrives.
    f.field->setText("");
    f.h.engine().input().textInput("سام");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->displayText(), "|" + PersianShaper::Shape("سام")) << "Persian goes on to the left";
    f.h.engine().input().textInput(" 2");
    f.h.advanceFrames(1);
    // A digit at the end doesn't turn the caret round: the text as a whole still reads from right
    // to left, and it is shaped again as a whole.
    EXPECT_EQ(f.field->displayText(), "|" + PersianShaper::Shape("سام 2"));
    // A field built from a template (a dialog's) keeps the rule.
    const eng::TextInput copy(*f.field);
    ASSERT_TRUE(copy.readsRightToLeft);
    EXPECT_TRUE(copy.readsRightToLeft("سام"));
}

TEST(TextInput, ShowsACompositionWithoutCommittingItAndLeavesItsKeysToTheInputMethod) {
    NameField f;
    f.tap({640, 300});
    f.h.engine().input().textInput("ab");
    f.h.advanceFrames(1);
    f.h.engine().input().textEditing("ka");
    // The composition is still open, so this key belongs to the input method and must not remove
    // the "b".
    f.h.engine().input().keyDown(eng::Key::Backspace);
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "ab");
    EXPECT_EQ(f.field->composition(), "ka");
    // The label shows the committed "ab" followed by the open composition "ka", while the field's
    // text holds only "ab".
    EXPECT_EQ(f.label->text.substr(0, 4), "abka");
    f.h.engine().input().textInput("\xE3\x81\x8B");  // the method commits its text
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "ab\xE3\x81\x8B");
    EXPECT_EQ(f.field->composition(), "");
}

TEST(TextInput, RemovesOneWholeCharacterOnBackspace) {
    NameField f;
    f.tap({640, 300});
    // The second letter takes two bytes; removing only one of them would leave broken UTF-8.
    f.h.engine().input().textInput("a\xD9\xBE");
    f.h.advanceFrames(1);
    f.h.engine().input().keyDown(eng::Key::Backspace);
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "a");
}

TEST(TextInput, AppliesTextAndDeletionsOfOneFrameInTheOrderTheyCame) {
    // A phone's input method commits whole words: "ab", a deletion, then "c", all before the next frame.
    NameField f;
    f.tap({640, 300});
    f.h.engine().input().textInput("ab");
    f.h.engine().input().keyDown(eng::Key::Backspace);
    f.h.engine().input().textInput("c");
    f.h.advanceFrames(1);
    // Applied in order: "ab", "a", "ac". Taking all text before the keys would give "ab", and the
    // keys first "abc".
    EXPECT_EQ(f.field->text, "ac");
}

TEST(TextInput, AppliesTheKeysOfAFinishedCompositionButNotThoseItTookWhileComposing) {
    NameField f;
    f.tap({640, 300});
    f.h.engine().input().textInput("ab");
    f.h.engine().input().textEditing("k");
    f.h.engine().input().keyDown(eng::Key::Backspace);  // the input method's: it edits "k"
    f.h.engine().input().textInput("\xE3\x81\x8B");     // committed
    f.h.engine().input().keyDown(eng::Key::Backspace);  // the field's: removes the committed letter
    f.h.advanceFrames(1);
    // Only the second Backspace counts. If both did, "a" would be left; if neither did, the
    // committed letter would still be there.
    EXPECT_EQ(f.field->text, "ab");
    EXPECT_EQ(f.field->composition(), "");
}

TEST(TextInput, SubmitsOnEnterAndStopsEditing) {
    NameField f;
    f.tap({640, 300});
    f.h.engine().input().textInput("Sam");
    // Sent in the same frame as the text, so the submitted value must already contain it.
    f.h.engine().input().keyDown(eng::Key::Enter);
    f.h.advanceFrames(1);
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"Sam"}));
    EXPECT_FALSE(f.field->focused());
    EXPECT_FALSE(f.h.engine().input().textInputWanted());
    // The exact match shows that no caret is left once the editing has ended.
    EXPECT_EQ(f.label->text, "Sam");
}

TEST(TextInput, StopsEditingWhenThePlayerTapsElsewhereAndIgnoresLineBreaks) {
    NameField f;
    f.tap({640, 300});
    // The line break is dropped and the letters on both sides of it are kept.
    f.h.engine().input().textInput("a\nb");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "ab");
    f.tap({100, 650});
    EXPECT_FALSE(f.field->focused());
    // Typed after the focus was lost, so it must not reach the text.
    f.h.engine().input().textInput("zz");
    f.h.advanceFrames(1);
    EXPECT_EQ(f.field->text, "ab");
}

}  // namespace
