// The dialog system on the headless engine: records, the open list, buttons, titles, backgrounds,
// element tweens and self-destruction.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/GroupFade.h"
#include "support/HeadlessHarness.h"
#include "ui/DialogAction.h"
#include "ui/DialogManager.h"

namespace {

// Every dialog in these tests is a record made by add and built from the template tree on its
// first opening. The harness is declared first so that it outlives the template nodes, while
// uiRoot and manager merely point at nodes and components the scene owns. Time moves only through
// the harness, which lets a test stop in the middle of an animation.
struct DialogFixture : ::testing::Test {
    dc::test::HeadlessHarness h;
    eng::Node templates{"Templates"};  // outside the scene: never drawn or updated
    eng::Node* uiRoot = nullptr;
    DialogManager* manager = nullptr;

    void SetUp() override {
        uiRoot = &h.root().createChild("UI Root");
        manager = &h.root().createChild("Dialogs").addComponent<DialogManager>();
        eng::Node& dialog = templates.createChild("Dialog");
        eng::Node& panel = dialog.createChild("Panel");
        // The names under Panel are part of the setup: records, title handling, click and the
        // element tweens find their nodes by them.
        panel.createChild("TitleLabel").addComponent<eng::Label>().text = "template title";
        panel.createChild("PromptLabel").addComponent<eng::Label>();
        panel.createChild("Input").addComponent<eng::Label>().text = "typed name";
        panel.createChild("Confirm").addComponent<DialogAction>();
        panel.createChild("Cancel").addComponent<DialogAction>();
        panel.createChild("Close").addComponent<DialogAction>();
        eng::Node& bg = templates.createChild("Background");
        bg.addComponent<eng::Sprite>().color = eng::Color::black();
        bg.addComponent<eng::TapArea>();
        manager->backgroundTemplate = &bg;
    }

    // Without animation, opening and hiding finish inside the call, so most tests can check the
    // outcome without advancing time. The manager takes ownership of the record, and the returned
    // reference is used to change it before it is shown.
    Dialog& add(DialogTypes type, bool animated = false) {
        auto d = std::make_unique<Dialog>();
        d->Template = templates.find("Dialog");
        d->Type = type;
        d->WithAnimation = animated;
        d->ConfirmButtonGOName = "Confirm";
        d->CancelButtonGOName = "Cancel";
        d->CloseButtonGOName = "Close";
        d->inputLabelGOName = "Input";
        return manager->AddDialog(std::move(d));
    }

    // Calls the button's action directly and bypasses pointer input. The dialog must have been
    // opened before, since _instantiatedGO is null until then.
    static void click(Dialog& d, const char* button) {
        d._instantiatedGO->find(std::string("Panel/") + button)->getComponent<DialogAction>()->OnClick();
    }

    std::vector<DialogTypes> openKinds() const {
        std::vector<DialogTypes> kinds;
        for (Dialog* d : manager->getActiveDialogs())
            kinds.push_back(d->Type);
        return kinds;
    }
};

}  // namespace

using DialogManagerTest = DialogFixture;

TEST_F(DialogManagerTest, DifferentKindsStayOpenTogetherInTheOrderOpened) {
    // The records are added in the opposite order to the openings, so the expected list cannot
    // come from the order of the records.
    add(DialogTypes::WinDialog);
    add(DialogTypes::ConnectionLoss);
    manager->showDialog(DialogTypes::ConnectionLoss, false);
    manager->showDialog(DialogTypes::WinDialog, false);
    EXPECT_EQ(openKinds(), (std::vector{DialogTypes::ConnectionLoss, DialogTypes::WinDialog}));
    // Showing a dialog that is already open must not list it twice.
    manager->showDialog(DialogTypes::ConnectionLoss, false);
    EXPECT_EQ(openKinds().size(), 2u);
}

TEST_F(DialogManagerTest, AKindWithoutARecordDoesNothing) {
    manager->showDialog(DialogTypes::ExitFromApp, false);
    manager->hideDialog(DialogTypes::ExitFromApp);
    EXPECT_EQ(manager->getActiveDialog(DialogTypes::ExitFromApp), nullptr);
    EXPECT_TRUE(manager->getActiveDialogs().empty());
}

TEST_F(DialogManagerTest, IsBuiltUnderTheDefaultRootOnFirstOpenAndReusedAfterwards) {
    Dialog& d = add(DialogTypes::WinDialog);
    int built = 0;
    d.OnDialogInstanciated.add([&] { ++built; });
    d.Position = {100, 50, 0};
    d.hide();  // never built: nothing happens
    EXPECT_EQ(d._instantiatedGO, nullptr);
    manager->showDialog(DialogTypes::WinDialog, false);
    ASSERT_NE(d._instantiatedGO, nullptr);
    EXPECT_EQ(d._instantiatedGO->parent(), uiRoot);
    EXPECT_EQ(d._instantiatedGO->localPosition(), (eng::Vec3{100, 50, 0}));
    // Kept so that the second opening can be compared by address: hiding only deactivates the
    // node, and showing it again brings back the same one.
    eng::Node* first = d._instantiatedGO;
    manager->hideDialog(DialogTypes::WinDialog);
    EXPECT_FALSE(first->activeSelf());
    manager->showDialog(DialogTypes::WinDialog, false);
    EXPECT_EQ(d._instantiatedGO, first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(built, 1);
}

TEST_F(DialogManagerTest, ButtonsRaiseTheirEventsAndListenersStayAcrossOpenings) {
    Dialog& d = add(DialogTypes::ConfirmDialog);
    std::vector<std::string> confirmed;
    int cancelled = 0, closed = 0;
    // The listeners are added once, before three openings. Each button closes the dialog, so it is
    // shown again before the next click, and the totals of one each prove that no listener was
    // lost or called twice.
    d.OnDialogConfirmed.add([&](const std::string& text) { confirmed.push_back(text); });
    d.OnDialogCanceled.add([&] { ++cancelled; });
    d.OnDialogClosed.add([&] { ++closed; });
    manager->showDialog(DialogTypes::ConfirmDialog, false);
    click(d, "Confirm");
    EXPECT_EQ(manager->getActiveDialog(DialogTypes::ConfirmDialog), nullptr);
    manager->showDialog(DialogTypes::ConfirmDialog, false);
    click(d, "Cancel");
    manager->showDialog(DialogTypes::ConfirmDialog, false);
    click(d, "Close");
    EXPECT_EQ(confirmed, (std::vector<std::string>{"typed name"}));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(manager->getActiveDialogs().empty());
}

TEST_F(DialogManagerTest, ADialogThatDoesNotHideOnConfirmStaysOpenAndStillReports) {
    Dialog& d = add(DialogTypes::NoInternet);
    d.hideOnConfirm = false;
    // With no input label named, the confirm event carries an empty string. The variable starts as
    // "unset" so that the empty result shows the listener received it.
    d.inputLabelGOName.clear();
    int confirms = 0;
    std::string text = "unset";
    d.OnDialogConfirmed.add([&](const std::string& t) {
        ++confirms;
        text = t;
    });
    manager->showDialog(DialogTypes::NoInternet, false);
    click(d, "Confirm");
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(text, "");
    EXPECT_NE(manager->getActiveDialog(DialogTypes::NoInternet), nullptr);
}

TEST_F(DialogManagerTest, TitlesFillPlaceholdersAndAreShapedForDisplay) {
    Dialog& d = add(DialogTypes::ConfirmDialog);
    manager->showDialog(DialogTypes::ConfirmDialog, false);
    // This is the label of the built copy; setTitle changes that one and not the template.
    auto* title = d._instantiatedGO->find("Panel/TitleLabel")->getComponent<eng::Label>();
    struct Case {
        std::string title;
        std::vector<std::string> args;
        std::string expected;
    };
    // A placeholder is replaced only when its argument exists: {1} with a single argument is index
    // 1 of 1, so it stays as written. Doubled braces stand for literal ones, so {{0}} gives {0}
    // even though an argument 0 was passed.
    const Case cases[] = {
        {"Buy {0} for {1} coins?", {"Vikings", "250"}, "Buy Vikings for 250 coins?"},
        {"Buy {0}?", {}, "Buy {0}?"},
        {"{1} needs two", {"only one"}, "{1} needs two"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
    };
    for (const Case& c : cases) {
        d.title = c.title;
        d.setTitle(c.args);
        EXPECT_EQ(title->text, c.expected) << c.title;
    }
    d.title = "سلام";
    d.setTitle();
    EXPECT_NE(title->text, "سلام");  // shaped: presentation forms, right to left
    EXPECT_FALSE(title->text.empty());
}

TEST_F(DialogManagerTest, TheBackgroundFadesInBlocksTapsAndCanCloseTheDialog) {
    Dialog& d = add(DialogTypes::HealthStore);
    d.WithBackground = true;
    // The value is a percentage of opacity: 80 gives the alpha of 0.8 expected once the fade is
    // over.
    d.BackgroundTransparency = 80;
    manager->showDialog(DialogTypes::HealthStore, false);
    ASSERT_NE(d._instantiatedBackgroundGO, nullptr);
    EXPECT_EQ(d._instantiatedBackgroundGO->parent(), d._instantiatedGO->find("Panel"));
    auto* sprite = d._instantiatedBackgroundGO->getComponent<eng::Sprite>();
    // The template's sprite is opaque black, so a zero here shows that opening resets the alpha
    // before the first frame.
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    h.advance(1);
    EXPECT_NEAR(sprite->color.a, 0.8f, 1e-4);
    EXPECT_TRUE(d._instantiatedBackgroundGO->getComponent<eng::TapArea>()->enabled());
    // The background template carries no DialogAction; after this call the built background has
    // one, and its click closes the dialog.
    d.SetCloseToBackground();
    d._instantiatedBackgroundGO->getComponent<DialogAction>()->OnClick();
    EXPECT_TRUE(manager->getActiveDialogs().empty());
    manager->showDialog(DialogTypes::HealthStore, false);
    // The template panel has six children and the background is the seventh. Building it again on
    // the second opening would give eight.
    EXPECT_EQ(d._instantiatedGO->find("Panel")->childCount(), 7u);  // one background, built once
}

TEST_F(DialogManagerTest, AnimatedOpeningGrowsAndFadesInAndClosingLeavesTheListAtOnce) {
    Dialog& d = add(DialogTypes::WinDialog, true);
    d.ShowAnimateTime = 0.5f;
    d.HideAnimateTime = 0.5f;
    // Linear easing makes the halfway point predictable: 0.25 of 0.5 seconds gives scale and alpha
    // 0.5. The tolerance allows for time moving in whole frames.
    d.ShowEaseType = eng::Ease::Linear;
    d.HideEaseType = eng::Ease::Linear;
    manager->showDialog(DialogTypes::WinDialog, false);
    eng::Node* go = d._instantiatedGO;
    auto* fade = go->getComponent<eng::GroupFade>();
    ASSERT_NE(fade, nullptr);
    h.advance(0.25);
    EXPECT_NEAR(go->localScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(fade->alpha, 0.5f, 0.05f);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(go->localScale().x, 1);
    manager->hideDialog(DialogTypes::WinDialog);
    // The list answers whether a dialog is open, so it changes at once, while the node stays
    // active until its 0.5 second closing has run.
    EXPECT_TRUE(manager->getActiveDialogs().empty());
    EXPECT_TRUE(go->activeSelf());  // still animating out
    h.advance(0.6);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(DialogManagerTest, HidingDuringTheOpeningAnimationClosesItAtOnceAndItEndsHidden) {
    Dialog& d = add(DialogTypes::InGamePauseMenu, true);
    d.ShowAnimateTime = 0.5f;
    d.HideAnimateTime = 0.2f;
    manager->showDialog(DialogTypes::InGamePauseMenu, false);
    eng::Node* go = d._instantiatedGO;
    // The opening is 0.1 of 0.5 seconds in when the dialog is hidden. The full second that follows
    // covers the rest of both animations, so an opening that kept running would have time to leave
    // the node visible.
    h.advance(0.1);
    manager->hideDialog(DialogTypes::InGamePauseMenu);
    EXPECT_TRUE(manager->getActiveDialogs().empty());
    h.advance(1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(DialogManagerTest, ReopeningDuringTheClosingAnimationLeavesTheDialogShown) {
    // The loading dialog is hidden when a request ends and shown again when the next one starts.
    Dialog& d = add(DialogTypes::loading, true);
    d.ShowAnimateTime = 0.2f;
    d.HideAnimateTime = 0.5f;
    manager->showDialog(DialogTypes::loading, false);
    eng::Node* go = d._instantiatedGO;
    h.advance(0.5);
    manager->hideDialog(DialogTypes::loading);
    // The closing has 0.4 seconds left when the dialog is shown again. The next advance runs past
    // that moment, so a closing that was not cancelled would deactivate the reopened dialog or
    // leave it shrunk and faded.
    h.advance(0.1);
    manager->showDialog(DialogTypes::loading, false);
    h.advance(1);
    EXPECT_EQ(manager->getActiveDialog(DialogTypes::loading), &d);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_FLOAT_EQ(go->localScale().x, 1);
    EXPECT_FLOAT_EQ(go->getComponent<eng::GroupFade>()->alpha, 1);
}

TEST_F(DialogManagerTest, ASelfDestructingDialogShowsForItsTimeThenGoesAndIsBuiltAnewNextTime) {
    Dialog& d = add(DialogTypes::StarterPlayer, true);
    d.SelfDestructTime = 3;
    d.ShowAnimateTime = 0.3f;
    d.HideAnimateTime = 0.4f;
    int built = 0;
    d.OnDialogInstanciated.add([&] { ++built; });
    manager->showDialog(DialogTypes::StarterPlayer, false);
    eng::Node* go = d._instantiatedGO;
    // Still within the 3 seconds and well past the 0.3 second opening, so the dialog must be fully
    // shown with no closing begun.
    h.advance(2.9);
    EXPECT_FLOAT_EQ(go->localScale().x, 1);
    EXPECT_FLOAT_EQ(go->getComponent<eng::GroupFade>()->alpha, 1);
    EXPECT_NE(manager->getActiveDialog(DialogTypes::StarterPlayer), nullptr);
    // The time is now 3.5 seconds. Closing starts at 3 and takes 0.4, so it has ended by 3.4 and
    // the node is gone.
    h.advance(0.6);
    EXPECT_EQ(d._instantiatedGO, nullptr);
    EXPECT_EQ(manager->getActiveDialog(DialogTypes::StarterPlayer), nullptr);
    // Destroyed and not just hidden: the root has no children left, which is why the next opening
    // builds again and built reaches 2.
    EXPECT_EQ(uiRoot->childCount(), 0u);
    manager->showDialog(DialogTypes::StarterPlayer, false);
    EXPECT_EQ(built, 2);
}

TEST_F(DialogManagerTest, ElementTweensStartFromTheirStartAndReachTheirEnd) {
    Dialog& d = add(DialogTypes::WinDialog);
    // The values are the node name, start, end, kind, duration and delay. At 0.25 of 0.5 seconds
    // the title has gone from -100 to about -50.
    d.dialogElementTweens.push_back({"TitleLabel", {0, -100, 0}, {0, 0, 0}, TweenType::Position, 0.5f, 0});
    // An alpha tween takes its values from x, here 0 to 1. Its start value is not applied until
    // the delay is over, so the label keeps its alpha of 1 at first. It ends at 0.5 + 0.5 = 1
    // second, before the 1.25 reached below.
    d.dialogElementTweens.push_back({"PromptLabel", {0, 0, 0}, {1, 0, 0}, TweenType::alpha, 0.5f, 0.5f});
    manager->showDialog(DialogTypes::WinDialog, true);
    eng::Node* title = d._instantiatedGO->find("Panel/TitleLabel");
    auto* prompt = d._instantiatedGO->find("Panel/PromptLabel")->getComponent<eng::Label>();
    // The start position is in place as soon as showDialog returns, so no frame shows the title at
    // its final place first.
    EXPECT_FLOAT_EQ(title->localPosition().y, -100);
    h.advance(0.25);
    EXPECT_NEAR(title->localPosition().y, -50, 5);
    EXPECT_FLOAT_EQ(prompt->color.a, 1);  // unchanged during its delay
    h.advance(1);
    EXPECT_FLOAT_EQ(title->localPosition().y, 0);
    EXPECT_FLOAT_EQ(prompt->color.a, 1);
}

TEST_F(DialogManagerTest, TheSceneManagerIsFoundOrCreatedOnFirstUse) {
    EXPECT_EQ(&DialogManager::Instance(), manager);
    manager->node().destroy();
    // A frame has to pass for the destruction to take effect. Afterwards the fixture's manager
    // pointer must not be used.
    h.advanceFrames(1);
    EXPECT_EQ(DialogManager::instance, nullptr);
    // With no manager left in the scene, Instance makes a new one, which has none of the old
    // records.
    DialogManager& created = DialogManager::Instance();
    EXPECT_TRUE(created.dialogs.empty());
}

TEST_F(DialogManagerTest, APointerClickOnAButtonsTapAreaConfirmsTheDialog) {
    eng::Node& canvas = uiRoot->createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    Dialog& d = add(DialogTypes::ExitFromApp);
    d.Parent = &canvas;
    // The template is changed before the first opening because the dialog is built from it; later
    // changes would not reach a built copy.
    eng::Node& confirm = *templates.find("Dialog/Panel/Confirm");
    // The pointer events below use this same point, so they land in the middle of the 200 by 80
    // tap area.
    confirm.setLocalPosition({640, 400, 0});
    confirm.addComponent<eng::TapArea>().size = {200, 80};
    int confirms = 0;
    d.OnDialogConfirmed.add([&](const std::string&) { ++confirms; });
    manager->showDialog(DialogTypes::ExitFromApp, &canvas, false);
    h.advanceFrames(1);
    h.engine().input().pointerDown(1, {640, 400});
    // Press and release are handled in separate frames, so the tap area sees the one before the
    // other and they add up to a single click.
    h.advanceFrames(1);
    h.engine().input().pointerUp(1, {640, 400});
    h.advanceFrames(1);
    // Exactly one confirm shows that the tap travelled from the tap area through the button's
    // action to the dialog without being counted twice.
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(manager->getActiveDialogs().empty());
}
