// What the player is told when the game cannot start: the advice per cause in both languages (only a
// damaged save may be moved away), the plain text for the system's message box, and the screen itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DatabaseUnavailable.h"
#include "platform/input/Input.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "scenes/StartupErrorScene.h"
#include "shell/StartupProblem.h"
#include "support/HeadlessHarness.h"
#include "ui/PersianShaper.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// "move it away" and its Persian words "جای دیگری ببر" (take it somewhere else).
const char* const kMoveAwayEnglish = "move it";
const char* const kMoveAwayPersian = "جای دیگری ببر";

// One row of the advice table. mayMoveAway chooses between demanding the phrase about moving the
// save and forbidding it, in both languages.
struct AdviceCase {
    StorageProblem problem;
    bool mayMoveAway;
    const char* english;  // a part the advice must hold
};

}  // namespace

TEST(StartupProblem, TheAdviceMatchesTheCauseAndOnlyADamagedSaveIsEverToBeMovedAway) {
    // Only the Damaged row may suggest moving the file. Nothing here walks the enum, so a new
    // StorageProblem value is covered only once it gets a row.
    const AdviceCase cases[] = {
        {StorageProblem::ReadOnly, false, "Allow writing"},
        {StorageProblem::DiskFull, false, "Free some space"},
        {StorageProblem::Busy, false, "Close that program"},
        {StorageProblem::Missing, false, "Install the game again"},
        {StorageProblem::Other, false, "log.txt"},
        {StorageProblem::Damaged, true, "Restore a backup"},
    };
    for (const AdviceCase& c : cases) {
        // Setting the cause alone is enough to get the texts: neither path nor detail is filled in
        // here.
        StartupProblem problem;
        problem.problem = c.problem;
        const StartupProblem::Texts en = problem.English();
        const StartupProblem::Texts fa = problem.Persian();
        const std::string name = StorageProblemName(c.problem);
        EXPECT_THAT(en.advice, HasSubstr(c.english)) << name;
        EXPECT_FALSE(fa.advice.empty()) << name;
        EXPECT_FALSE(fa.message.empty()) << name;
        if (c.mayMoveAway) {
            EXPECT_THAT(en.advice, HasSubstr(kMoveAwayEnglish)) << name;
            EXPECT_THAT(fa.advice, HasSubstr(kMoveAwayPersian)) << name;
        } else {
            EXPECT_THAT(en.advice, Not(HasSubstr("move it away"))) << name;
            EXPECT_THAT(fa.advice, Not(HasSubstr(kMoveAwayPersian))) << name;
        }
    }
    // The two causes that leave the save intact say so.
    for (StorageProblem intact : {StorageProblem::ReadOnly, StorageProblem::DiskFull}) {
        // The wording checked here, "do not move the file away", does not contain "move it away",
        // so it also passes the ban in the loop above.
        StartupProblem problem;
        problem.problem = intact;
        EXPECT_THAT(problem.English().advice, HasSubstr("Your progress is safe: do not move the file away"));
        EXPECT_THAT(problem.Persian().advice, HasSubstr("پیشرفت تو سالم است"));
    }
}

TEST(StartupProblem, MissingAssetsNameTheirFoldersAndADatabaseErrorKeepsItsKindAndFile) {
    // The folder names are joined with a comma and a space, so art and fonts become "art, fonts"
    // both in the message for the player and in the plain text.
    const StartupProblem assets = StartupProblem::MissingAssets("/opt/game/assets/", {"art", "fonts"});
    EXPECT_EQ(assets.problem, StorageProblem::Missing);
    EXPECT_EQ(assets.English().message, "Some of the game's own files are missing or damaged (art, fonts).");
    EXPECT_EQ(assets.path, "/opt/game/assets/");
    EXPECT_THAT(assets.PlainText(), HasSubstr("files missing or damaged in: art, fonts"));
    // With no folder to name, the detail points to the manifest file instead.
    EXPECT_THAT(StartupProblem::MissingAssets("/a/", {}).detail, HasSubstr("asset-manifest.txt"));

    // The exception's three parts all have to survive the conversion: the cause selects the
    // sentence about the full disk, the path is shown as given, and the exception's own text
    // follows in brackets.
    const StartupProblem save = StartupProblem::FromDatabase(
        DatabaseUnavailable("disk full while copying", StorageProblem::DiskFull, "/home/p/.local/dc/"));
    EXPECT_EQ(save.problem, StorageProblem::DiskFull);
    const std::string text = save.PlainText();
    EXPECT_THAT(text, HasSubstr("The disk that holds your save file is full."));
    EXPECT_THAT(text, HasSubstr("/home/p/.local/dc/"));
    EXPECT_THAT(text, HasSubstr("(disk full while copying)"));
}

// Builds the error screen as a scene of its own from a missing-assets problem. The tests read
// expected texts from the same problem object, so a change of wording does not break them.
class StartupErrorSceneTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    StartupProblem problem = StartupProblem::MissingAssets("/opt/game/assets/", {"art"});

    // The nodes exist when this returns: the tests look them up without running a frame first.
    void Open(bool withArt) {
        harness.loadScene(StartupErrorScene::kName,
                          [&](eng::Scene& scene) { StartupErrorScene::build(scene, problem, withArt); });
    }
    // The path is relative to the panel. The node must exist and carry a Label, since both are
    // dereferenced unchecked.
    std::string text(const std::string& path) {
        return harness.root().find("StartupError/Panel/" + path)->getComponent<eng::Label>()->text;
    }
};

TEST_F(StartupErrorSceneTest, TheScreenShowsBothLanguagesTheFileAndQuitsOnItsButton) {
    Open(true);
    EXPECT_EQ(text("Message"), problem.English().message);
    // The label holds the shaped form of the Persian text, so the raw advice has to go through the
    // same shaper before the two can be equal.
    EXPECT_EQ(text("PersianAdvice"), PersianShaper::Shape(problem.Persian().advice));
    EXPECT_EQ(text("Path"), "/opt/game/assets/");
    eng::Node* quit = harness.root().find("StartupError/Panel/QuitButton");
    ASSERT_NE(quit, nullptr);
    // A tap beside the button does nothing; one on it quits.
    eng::Input& input = harness.engine().input();
    // The miss at y 700 goes first, while no quit has been requested; the hit at y 560 must then
    // turn the answer to true. Each press and release gets two frames to be processed.
    for (const eng::Vec2 at : {eng::Vec2{640, 700}, eng::Vec2{640, 560}}) {
        input.pointerDown(1, at);
        harness.advanceFrames(2);
        input.pointerUp(1, at);
        harness.advanceFrames(2);
        EXPECT_EQ(input.quitRequested(), at.y == 560) << at.y;
    }
}

// Missing art must not leave the screen blank: every shape then is a flat colour, no picture.
TEST_F(StartupErrorSceneTest, WithoutArtEveryShapeIsDrawnFlatWithoutPictures) {
    Open(false);
    // Walks the whole subtree with an explicit stack. The order of the visits does not matter,
    // because each sprite is judged by itself.
    std::vector<eng::Node*> pending{harness.root().find("StartupError")};
    int sprites = 0;
    while (!pending.empty()) {
        eng::Node* node = pending.back();
        pending.pop_back();
        if (const eng::Sprite* sprite = node->getComponent<eng::Sprite>()) {
            // Counted so that the test cannot pass on a tree without sprites, where the checks
            // below would never run.
            ++sprites;
            EXPECT_EQ(sprite->picture, "") << node->name();
            // With no picture the colour is all there is to see, so an alpha of 0 would leave the
            // shape invisible.
            EXPECT_GT(sprite->color.a, 0) << node->name();
        }
        for (size_t i = 0; i < node->childCount(); ++i) {
            pending.push_back(&node->child(i));
        }
    }
    EXPECT_GE(sprites, 4);  // backdrop, panel, ribbon, button
}
