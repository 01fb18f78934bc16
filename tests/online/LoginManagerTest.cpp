// The first-run introduction on the real "intro" scene: the Next rule, what is kept, where it leads, and
// Tolmek's return to idle.
#include <gtest/gtest.h>

#include "online/LoginManager.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "scenes/GameScenes.h"
#include "scenes/IntroScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainMenuScene.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace {

using dc::test::HeadlessHarness;
using dc::test::TestDatabase;

// Runs the real intro scene in a headless engine and drives it as a player would, by typing a
// name, pressing Next and letting frames pass. Results are read back from three places: the
// nickname column of profile row 1, the name of the active scene and the armature's current
// animation. The helpers advance frames after each input, so an assertion sees the state after the
// scene has updated. login_ points into the intro scene, so tests that leave it look at Scene()
// and the database afterwards.
class LoginManagerTest : public ::testing::Test {
protected:
    explicit LoginManagerTest(const std::string& arrange = "") {
        // The SQL has to run before the scene is loaded, so that the introduction starts on the
        // arranged profile.
        if (!arrange.empty())
            database_.exec(arrange);
        GameScenes::RegisterAll(harness_.engine().scenes());
        harness_.loadScene(IntroScene::kName, IntroScene::build);
        harness_.advanceFrames(1);
        login_ = root().find("LoginManager")->getComponent<LoginManager>();
    }
    eng::Node& root() { return harness_.engine().scenes().activeScene()->root(); }
    std::string Scene() { return harness_.engine().scenes().activeScene()->name(); }
    void Type(const std::string& text) {
        login_->userNameInput->setText(text);
        harness_.advanceFrames(1);
    }
    // False also when a parent of the button is inactive, not just the button itself.
    bool NextShown() { return login_->nextBtn->activeInHierarchy(); }
    void PressNext() {
        login_->nextBtn->getComponent<eng::Button>()->click();
        harness_.advanceFrames(2);
    }

    HeadlessHarness harness_;
    TestDatabase database_;
    LoginManager* login_ = nullptr;
};

TEST_F(LoginManagerTest, NextAppearsOnlyForANameOfMoreThanTwoLetters) {
    // One field goes through all rows in order, so a short name after a long one also checks that
    // Next disappears again. The Persian rows tell letters from bytes: "رس" is two letters but
    // four bytes in UTF-8, and must still be refused. Three spaces count as three letters.
    struct Case {
        const char* typed;
        bool next;
    } const cases[] = {
        {"", false},
        {"ab", false},
        {"abc", true},
        {"   ", true},
        {"رس", false},
        {"رست", true},
        {"Kaveh the Smith", true},
        {"a", false},
    };
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(login_->userNameInput->focused());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_EQ(NextShown(), c.next);
    }
}

TEST_F(LoginManagerTest, NextKeepsTheNameAsTypedOnThisDeviceAndLeadsANewPlayerToTheFirstMatch) {
    Type("  Rostam ");
    PressNext();
    // The two leading spaces and the trailing one must survive, so trimming anywhere on the way
    // would fail here.
    EXPECT_EQ(database_.text("SELECT nickname FROM UserProfile WHERE id = 1"), "  Rostam ");
    EXPECT_TRUE(harness_.advanceUntil([this] { return Scene() == MainGameScene::kName; }, 10));
}

// A player who has finished a match before (a save kept from an older install) goes to the menu.
class LoginManagerReturningPlayerTest : public LoginManagerTest {
protected:
    // An UPDATE changes only an existing row, so this relies on the test database already holding
    // profile 1.
    LoginManagerReturningPlayerTest()
        : LoginManagerTest("UPDATE UserProfile SET totalPlayedCount = 3 WHERE id = 1") {}
};

TEST_F(LoginManagerReturningPlayerTest, NextLeadsAPlayerWhoHasPlayedToTheMainMenu) {
    Type("Gordafarid");
    PressNext();
    EXPECT_TRUE(harness_.advanceUntil([this] { return Scene() == MainMenuScene::kName; }, 10));
}

TEST_F(LoginManagerTest, ATooShortNameStaysInTheIntroductionWhateverIsPressed) {
    Type("ab");
    // Next is hidden for two letters, so the handler and the field's submit event are raised
    // directly; the length rule has to hold without the button's help.
    login_->NextBtnClicked();
    login_->userNameInput->onSubmit.raise("ab");
    harness_.advanceFrames(3);
    EXPECT_EQ(Scene(), IntroScene::kName);
    EXPECT_EQ(login_->loginState, LoginState::EnteringUserName);
    EXPECT_EQ(database_.text("SELECT nickname FROM UserProfile WHERE id = 1"), "");
}

TEST_F(LoginManagerTest, TolmekTalksAndGoesBackToIdleThreeSecondsAfterTheLastStepChange) {
    eng::SkeletonAnimation& tolmek = *login_->tolmekArmature;
    EXPECT_EQ(tolmek.currentAnimation(), "talking");
    harness_.advance(2.9);
    EXPECT_EQ(tolmek.currentAnimation(), "talking");
    // By the second check 5.8 seconds have passed since the first talking check but only 2.9 since
    // this call, so a timer that was not restarted would already show idle. The last 0.2 brings it
    // to 3.1.
    login_->TolmekTalks();  // a step change starts the three seconds again
    harness_.advance(2.9);
    EXPECT_EQ(tolmek.currentAnimation(), "talking");
    harness_.advance(0.2);
    EXPECT_EQ(tolmek.currentAnimation(), "idle_PlayerOne");
}

TEST_F(LoginManagerTest, TheEmptyFieldShowsItsHintInTheLanguageOfTheMoment) {
    eng::TextInput& field = *login_->userNameInput;
    const eng::Label& shown = *field.node().getComponent<eng::Label>();
    // The field starts focused, and the hint is checked on a field without focus.
    field.blur();
    for (Languages language : {Languages::English, Languages::Persian}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        harness_.advanceFrames(1);
        EXPECT_EQ(shown.text,
                  LanguageManager::Get().GetLanguageTextText(TextType::Intro_NicknamePlaceholder));
        EXPECT_FALSE(shown.text.empty());
    }
    // The loop ends on Persian, so the label still holds that hint. Shaping the raw text once here
    // tells a correct label from one whose text was shaped a second time.
    EXPECT_EQ(shown.text,
              PersianShaper::Shape(
                  LanguageManager::Get().GetLanguageText(TextType::Intro_NicknamePlaceholder).text))
        << "shaped once";
}

}  // namespace
