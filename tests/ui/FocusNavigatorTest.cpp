// Play without a pointer in the widget kit: the arrows move the focus to the nearest button in their
// direction, Enter presses it as a tap does, the back key closes the dialog in front, and the focus
// comes back to the page when the dialog goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/TextInput.h"
#include "support/HeadlessHarness.h"

namespace {

// A page of buttons, laid out as they read:
//
//      A       B       C            (y 200)
//      D               E            (y 360)
//          Wide (x 300..700)        (y 520)
//
// and one more beyond the right edge of the screen (a pager's next page).
struct Page {
    dc::test::HeadlessHarness h;
    eng::Node* canvas = nullptr;
    std::vector<std::string> clicked;

    Page() {
        canvas = &h.root().createChild("Canvas");
        canvas->addComponent<eng::Canvas>();
        button(*canvas, "A", {300, 200});
        button(*canvas, "B", {500, 200});
        button(*canvas, "C", {700, 200});
        button(*canvas, "D", {300, 360});
        button(*canvas, "E", {700, 360});
        button(*canvas, "Wide", {500, 520}, {400, 80});
        button(*canvas, "NextPage", {1700, 360});
        auto& scope = canvas->addComponent<eng::FocusScope>();
        scope.modal = false;
        scope.defaultFocus = "B";
        h.advanceFrames(1);
    }
    eng::Button& button(eng::Node& parent, const std::string& name, eng::Vec2 at,
                        eng::Vec2 size = {120, 60}) {
        eng::Node& n = parent.createChild(name);
        n.setLocalPosition({at.x, at.y, 0});
        n.addComponent<eng::Sprite>().size = size;
        auto& b = n.addComponent<eng::Button>();
        b.onClick.add([this, name] { clicked.push_back(name); });
        return b;
    }
    eng::FocusNavigator& focus() { return h.engine().focus(); }
    std::string focusedName() {
        return focus().focused() ? focus().focused()->node().name() : std::string("(none)");
    }
    void key(eng::Nav step) {
        h.engine().input().navigate(step);
        h.advanceFrames(1);
    }
    void back() {
        h.engine().input().pressBackKey();
        h.advanceFrames(1);
    }
    // Puts the focus on a button by name (shown), through the keys only.
    void focusOn(const std::string& name) {
        key(eng::Nav::Up);  // shows the focus on the default
        const eng::Nav path[] = {eng::Nav::Up, eng::Nav::Left, eng::Nav::Down, eng::Nav::Right};
        for (int tries = 0; tries < 20 && focusedName() != name; ++tries) {
            key(path[tries % 4]);
        }
        ASSERT_EQ(focusedName(), name);
    }
    // A dialog over the page: a backdrop that takes taps, and its own buttons.
    eng::Node& openDialog() {
        eng::Node& dialog = canvas->createChild("Dialog");
        eng::Node& backdrop = dialog.createChild("Backdrop");
        backdrop.setLocalPosition({640, 360, 0});
        backdrop.addComponent<eng::TapArea>().size = {1280, 720};
        button(dialog, "Yes", {560, 400});
        button(dialog, "No", {720, 400});
        button(dialog, "Close", {800, 250});
        auto& scope = dialog.addComponent<eng::FocusScope>();
        scope.defaultFocus = "Yes";
        scope.backButton = "Close";
        dialog.getComponent<eng::FocusScope>();
        eng::Button* close = dialog.find("Close")->getComponent<eng::Button>();
        close->onClick.add([&dialog] { dialog.setActive(false); });
        h.advanceFrames(1);
        return dialog;
    }
};

TEST(FocusNavigator, TheFirstKeyShowsTheFocusOnTheDefaultWithoutMovingOrPressing) {
    Page p;
    EXPECT_FALSE(p.focus().ringShown());
    p.key(eng::Nav::Confirm);
    EXPECT_TRUE(p.focus().ringShown());
    EXPECT_EQ(p.focusedName(), "B");
    EXPECT_TRUE(p.clicked.empty());
}

TEST(FocusNavigator, ArrowsMoveToTheNearestButtonInTheirDirection) {
    struct Case {
        const char* from;
        eng::Nav step;
        const char* to;
    };
    const Case cases[] = {
        {"B", eng::Nav::Left, "A"},  {"B", eng::Nav::Right, "C"},   {"A", eng::Nav::Right, "B"},
        {"A", eng::Nav::Down, "D"},  {"D", eng::Nav::Up, "A"},      {"C", eng::Nav::Down, "E"},
        {"D", eng::Nav::Right, "E"}, {"E", eng::Nav::Left, "D"},    {"D", eng::Nav::Down, "Wide"},
        {"Wide", eng::Nav::Up, "B"}, {"B", eng::Nav::Down, "Wide"}, {"E", eng::Nav::Down, "Wide"},
        {"A", eng::Nav::Left, "A"},  {"A", eng::Nav::Up, "A"},      {"Wide", eng::Nav::Down, "Wide"},
        {"C", eng::Nav::Right, "C"},  // the next page's button is off the screen
    };
    for (const Case& c : cases) {
        Page p;
        p.focusOn(c.from);
        p.key(c.step);
        EXPECT_EQ(p.focusedName(), c.to) << "from " << c.from << " step " << static_cast<int>(c.step);
    }
}

// A row of a name field (wide, its centre to the left) under a row of small buttons at the right end: up
// from the button below the field's right end goes to the field, which stands straight above it, not to
// the button further up in line with the centres.
TEST(FocusNavigator, AWideAreaStraightAboveIsInLineEvenWhenItsCentreIsNot) {
    Page p;
    p.canvas->setActive(false);  // the usual page out of the way
    eng::Node& rows = p.h.root().createChild("Rows");
    rows.addComponent<eng::Canvas>();
    p.button(rows, "Far", {640, 100});
    p.button(rows, "Field", {500, 250}, {400, 50});
    p.button(rows, "Below", {640, 400});
    auto& scope = rows.addComponent<eng::FocusScope>();
    scope.defaultFocus = "Below";
    p.h.advanceFrames(1);
    p.key(eng::Nav::Up);  // shows the focus on Below
    ASSERT_EQ(p.focusedName(), "Below");
    p.key(eng::Nav::Up);
    EXPECT_EQ(p.focusedName(), "Field");
    p.key(eng::Nav::Up);
    EXPECT_EQ(p.focusedName(), "Far");
}

TEST(FocusNavigator, ConfirmPressesTheFocusedButtonAsATapDoes) {
    Page p;
    p.focusOn("D");
    int taps = 0;
    p.focus().focused()->onClick.add([&](const eng::Touch&) { ++taps; });
    p.key(eng::Nav::Confirm);
    EXPECT_EQ(p.clicked, std::vector<std::string>{"D"});
    EXPECT_EQ(taps, 1);  // the tap area's own listeners (sounds, actions) hear it too
}

TEST(FocusNavigator, ADisabledButtonIsSkippedAndNeverPressed) {
    Page p;
    p.canvas->find("B")->getComponent<eng::Button>()->setInteractable(false);
    p.focusOn("A");
    p.key(eng::Nav::Right);
    EXPECT_EQ(p.focusedName(), "B");  // still focusable, as a tap still reaches it
    p.key(eng::Nav::Confirm);
    EXPECT_TRUE(p.clicked.empty());
}

TEST(FocusNavigator, APointerHidesTheRingAndTheNextKeyShowsItAgainWhereItWas) {
    Page p;
    p.focusOn("E");
    p.h.engine().input().pointerMove(0, {10, 10});
    p.h.advanceFrames(1);
    EXPECT_FALSE(p.focus().ringShown());
    p.key(eng::Nav::Left);
    EXPECT_TRUE(p.focus().ringShown());
    EXPECT_EQ(p.focusedName(), "E");
}

TEST(FocusNavigator, TheRingSurroundsTheFocusedButtonAndFollowsIt) {
    Page p;
    p.focusOn("D");  // 120 x 60 at (300, 360)
    eng::Node* node = p.h.engine().scenes().persistentRoot().find("FocusRing");
    ASSERT_NE(node, nullptr);
    eng::FocusRing* ring = node->getComponent<eng::FocusRing>();
    ASSERT_TRUE(ring->shown());
    const eng::Vec2 at = ring->outerTopLeft(), size = ring->outerSize();
    EXPECT_LT(at.x, 240);
    EXPECT_GT(at.x, 240 - 24);
    EXPECT_LT(at.y, 330);
    EXPECT_NEAR(at.x + size.x / 2, 300, 0.01);
    EXPECT_NEAR(at.y + size.y / 2, 360, 0.01);
    // The button grows (a dialog's opening): the ring follows.
    p.canvas->find("D")->setLocalScale({2, 2, 1});
    p.h.advanceFrames(1);
    EXPECT_NEAR(ring->outerSize().x - size.x, 120, 0.01);
    p.h.engine().input().pointerMove(0, {10, 10});
    p.h.advanceFrames(1);
    EXPECT_FALSE(ring->shown());
    EXPECT_FALSE(node->activeSelf());
}

TEST(FocusNavigator, ADialogTakesTheFocusOnItsDefaultAndKeepsItInside) {
    Page p;
    p.focusOn("A");
    p.openDialog();
    p.key(eng::Nav::Left);
    EXPECT_EQ(p.focusedName(), "Yes");
    for (eng::Nav step : {eng::Nav::Left, eng::Nav::Down, eng::Nav::Up, eng::Nav::Up, eng::Nav::Right}) {
        p.key(step);
        const std::string name = p.focusedName();
        EXPECT_TRUE(name == "Yes" || name == "No" || name == "Close") << name;
    }
    p.key(eng::Nav::Confirm);
    ASSERT_EQ(p.clicked.size(), 1u);
    EXPECT_NE(p.clicked[0], "A");
}

TEST(FocusNavigator, TheBackKeyPressesTheDialogsBackButtonAndGoesNoFurther) {
    Page p;
    eng::Node& dialog = p.openDialog();
    bool seenBehind = false;
    struct Behind : eng::Component {
        bool* seen = nullptr;
        void update() override { *seen = *seen || engine().input().backKeyPressed(); }
    };
    p.h.root().createChild("Behind").addComponent<Behind>().seen = &seenBehind;
    p.back();
    EXPECT_EQ(p.clicked, std::vector<std::string>{"Close"});
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_FALSE(seenBehind);
    // Without a dialog the back key goes on to the scene.
    p.back();
    EXPECT_TRUE(seenBehind);
}

TEST(FocusNavigator, TheBackKeyClosesADialogThatHasNothingToFocus) {
    Page p;
    eng::Node& notice = p.canvas->createChild("Notice");
    eng::Node& backdrop = notice.createChild("Backdrop");
    backdrop.setLocalPosition({640, 360, 0});
    auto& tapBeside = backdrop.addComponent<eng::TapArea>();
    tapBeside.size = {1280, 720};
    tapBeside.onClick.add([&notice](const eng::Touch&) { notice.setActive(false); });
    notice.addComponent<eng::FocusScope>().backButton = "Backdrop";
    p.h.advanceFrames(1);
    p.key(eng::Nav::Down);
    EXPECT_EQ(p.focus().focused(), nullptr);  // the page is covered
    p.back();
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_TRUE(p.clicked.empty());
}

TEST(FocusNavigator, TheFocusComesBackToThePageWhenTheDialogCloses) {
    Page p;
    p.focusOn("E");
    eng::Node& dialog = p.openDialog();
    p.key(eng::Nav::Right);
    ASSERT_NE(p.focusedName(), "E");
    dialog.setActive(false);
    p.h.advanceFrames(1);
    EXPECT_EQ(p.focusedName(), "E");
    p.key(eng::Nav::Left);
    EXPECT_EQ(p.focusedName(), "D");
}

TEST(FocusNavigator, AClosingDialogGivesUpTheKeysAtOnceAndThePageGetsThemWhenUncovered) {
    Page p;
    p.focusOn("C");
    eng::Node& dialog = p.openDialog();
    p.key(eng::Nav::Down);
    // On its way out: its scope is off while it still covers the page.
    dialog.getComponent<eng::FocusScope>()->setEnabled(false);
    p.key(eng::Nav::Confirm);
    EXPECT_TRUE(p.clicked.empty());
    dialog.setActive(false);
    p.h.advanceFrames(1);
    EXPECT_EQ(p.focusedName(), "C");
}

TEST(FocusNavigator, AScopeThatLeavesTheKeysToItsSceneTakesNone) {
    Page p;
    p.canvas->getComponent<eng::FocusScope>()->keysToScene = true;
    p.h.engine().input().navigate(eng::Nav::Right);
    size_t left = 0;
    struct Reader : eng::Component {
        size_t* left = nullptr;
        void update() override { *left = engine().input().navThisFrame().size(); }
    };
    p.h.root().createChild("Reader").addComponent<Reader>().left = &left;
    p.h.advanceFrames(1);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(p.focus().focused(), nullptr);
    // A dialog over such a scene takes them, and the keys already in use press at once.
    p.openDialog();
    p.key(eng::Nav::Confirm);
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(p.focus().ringShown());
    EXPECT_EQ(p.clicked, std::vector<std::string>{"Yes"});
}

TEST(FocusNavigator, MovingTheFocusOffATextFieldEndsItsEditing) {
    Page p;
    eng::Node& field = p.canvas->createChild("Field");
    field.setLocalPosition({500, 360, 0});
    field.addComponent<eng::TapArea>().size = {160, 60};
    auto& input = field.addComponent<eng::TextInput>();
    p.h.advanceFrames(1);
    p.focusOn("Field");
    p.key(eng::Nav::Confirm);
    ASSERT_TRUE(input.focused());
    EXPECT_TRUE(p.h.engine().input().textInputWanted());
    p.key(eng::Nav::Down);
    EXPECT_EQ(p.focusedName(), "Wide");
    EXPECT_FALSE(input.focused());
}

}  // namespace
