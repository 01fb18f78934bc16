// The opponent search screen on virtual time with a real working database and the dialog system: the
// opponent built at once, the cycling decoration, the connection watch and its dialog, the loading bar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/BotManager.h"
#include "match/GameplayManager.h"
#include "match/OnlineManager.h"
#include "match/OnlineSearch.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/DialogAction.h"
#include "ui/DialogManager.h"

namespace {

constexpr const char* kChange = "sounds/opponent_change.ogg";
constexpr const char* kFound = "sounds/opponent_found.ogg";

}  // namespace

// Fixture that builds the search screen by hand and observes it through two hooks: the screen asks
// `connected` for the state of the internet and appends its scene changes to `scenes`. SetUp
// prepares the managers and the profile; a test then calls openSearch, which lets the screen
// start. A test that needs the connection loss dialog calls offerConnectionLossDialog before
// openSearch.
class OnlineSearchTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{31};
    dc::test::TestDatabase db;
    // Holds the dialog template outside the scene root. The Dialog keeps a pointer into this tree,
    // so the node has to stay alive as long as dialogs are opened from it.
    eng::Node templates{"Templates"};
    GameplayManager* gameplay = nullptr;
    BotManager* bots = nullptr;
    DialogManager* dialogs = nullptr;
    OnlineSearch* search = nullptr;
    eng::Node* searching = nullptr;
    eng::Node* found = nullptr;
    bool connected = true;
    std::vector<std::string> scenes;

    void SetUp() override {
        // Written before the managers exist, so the frame at the end of SetUp already starts them
        // on a level 4 profile. The 3 to 5 range expected of the opponent's level depends on this
        // 4.
        db.exec(
            "update UserProfile set totalPlayedCount = 2, level = 4, currentArenaId = "
            "(select id from Arena where idx = 4)");
        eng::Node& managers = harness.root().createChild("Managers_Public");
        gameplay = &managers.createChild("GameplayManager").addComponent<GameplayManager>();
        bots = &managers.createChild("BotManager").addComponent<BotManager>();
        bots->ConnectTo(*gameplay);
        harness.advanceFrames(1);
    }

    // The dialog the search opens when the internet is lost, as the scene configures it.
    void offerConnectionLossDialog() {
        harness.root().createChild("UI Root");
        dialogs = &harness.root().createChild("Dialogs").addComponent<DialogManager>();
        eng::Node& panel = templates.createChild("Dialog").createChild("Panel");
        panel.createChild("Confirm").addComponent<DialogAction>();
        auto d = std::make_unique<Dialog>();
        d->Template = templates.find("Dialog");
        d->Type = DialogTypes::ConnectionLossWithoutRetry;
        // Has to equal the name of the child that carries the DialogAction above.
        d->ConfirmButtonGOName = "Confirm";
        dialogs->AddDialog(std::move(d));
    }

    // The search screen; it starts on the next frame.
    void openSearch(float searchSeconds = 2, float minStep = 0.1f, float maxStep = 0.3f) {
        eng::Node& screen = harness.root().createChild("OnlineSearch");
        search = &screen.addComponent<OnlineSearch>();
        search->audioSource = &screen.addComponent<eng::AudioSource>();
        search->opponentRandomChangeSFXAudioClip = kChange;
        search->opponentFoundAudioClip = kFound;
        // Equal bounds take the chance out of the search length, so tests can place their checks
        // just before and after its end.
        search->minSearchTimeDuration = search->maxSearchTimeDuration = searchSeconds;
        search->minLoadStepAmount = minStep;
        search->maxLoadStepAmount = maxStep;
        search->characterSprite = &screen.createChild("Character").addComponent<eng::Sprite>();
        search->characterNameLabel = &screen.createChild("Name").addComponent<eng::Label>();
        search->characterFlagSprite = &screen.createChild("Flag").addComponent<eng::Sprite>();
        search->fillerProgressBar =
            &screen.createChild("LoadingBar").createChild("Fill").addComponent<eng::FillSprite>();
        searching = &screen.createChild("Searching");
        found = &screen.createChild("Found");
        // Starts hidden, so that seeing it active later proves the screen switched it on.
        found->setActive(false);
        search->disableOnSearchFinished = {searching};
        search->enableOnSearchFinished = {found};
        // Reads the fixture's flag at the time of the call, so a test can cut the connection in
        // the middle of a search by setting `connected` to false.
        search->checkForConnection = [this] { return connected; };
        search->changeScene = [this](const std::string& s) { scenes.push_back(s); };
        // Everything above has to be assigned before this frame, because the component starts
        // during it.
        harness.advanceFrames(1);
    }
    // Looks at the LoadingBar node, the parent of the fill, because the bar is hidden and shown as
    // a whole.
    bool barShown() { return search->fillerProgressBar->node().parent()->activeSelf(); }
    int played(const char* clip) { return harness.audio().timesPlayed(clip); }
    // Needs offerConnectionLossDialog to have run first: `dialogs` is null until then.
    bool lossDialogOpen() {
        return dialogs->getActiveDialog(DialogTypes::ConnectionLossWithoutRetry) != nullptr;
    }
};

TEST_F(OnlineSearchTest, TheRealOpponentIsBuiltWhenTheSearchStartsAndTheLoadingBarIsHidden) {
    openSearch();
    EXPECT_EQ(gameplay->gameState, GameState::OnlineSearching);
    ASSERT_EQ(gameplay->players.size(), 2u);
    Player* opponent = gameplay->GetPlayer(PlayersSide::PlayerTwo);
    EXPECT_EQ(bots->bot, opponent);
    // Exactly one Bot row with this nickname shows that the opponent was taken from the database
    // and not made up by the cycling decoration.
    EXPECT_EQ(db.value("select count(*) from Bot where nickname = '" + opponent->userProfile.nickname + "'"),
              1);
    // One level either side of the player's own level 4.
    EXPECT_GE(opponent->GetLevel(), 3);
    EXPECT_LE(opponent->GetLevel(), 5);
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(searching->activeSelf());
    EXPECT_FALSE(search->searchIsFinished);
}

TEST_F(OnlineSearchTest, TheCyclingShowsFivePicturesThreeToNineQuestionMarksAndRandomFlagsAndColours) {
    // A search of 60 s cannot finish here, and the loop below calls the decoration directly
    // without moving the clock.
    openSearch(60);
    std::set<std::string> pictures, names, flags;
    // Enough draws to see the whole range: with 26 equally likely flags, the chance of missing a
    // given one is (25/26)^2000, which is practically zero.
    for (int i = 0; i < 2000; ++i) {
        search->chooseRandomOpponent();
        pictures.insert(search->characterSprite->picture);
        names.insert(search->characterNameLabel->text);
        flags.insert(search->characterFlagSprite->picture);
        eng::Color c = search->characterFlagSprite->color;
        ASSERT_EQ(c.a, 1.0f);
        ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
    }
    EXPECT_EQ(pictures, (std::set<std::string>{"knights", "ninjas", "persian", "vikings", "vildings"}));
    std::set<std::string> marks;
    for (int n = 3; n <= 9; ++n) {
        marks.insert(std::string(static_cast<size_t>(n), '?'));
    }
    // Comparing whole sets checks both directions: the seven lengths from 3 to 9 all occur, and no
    // other text does.
    EXPECT_EQ(names, marks);
    ASSERT_EQ(flags.size(), 26u);
    // The set is sorted and the numbers are padded to two digits, so the first and last entries
    // together with the size of 26 pin down the range.
    EXPECT_EQ(*flags.begin(), "Flag_01");
    EXPECT_EQ(*flags.rbegin(), "Flag_26");
}

TEST_F(OnlineSearchTest, TheOpponentChangesEveryTwoToThreeTenthsOfASecondWithItsSound) {
    openSearch(60);
    int before = played(kChange);
    EXPECT_GE(before, 1);  // the first change comes at once
    harness.advance(3.0);
    int changes = played(kChange) - before;
    // 3.0 / 0.3 = 10 changes at the slowest and 3.0 / 0.2 = 15 at the fastest.
    EXPECT_GE(changes, 10);  // a period of 0.2 to 0.3 s
    EXPECT_LE(changes, 15);
}

TEST_F(OnlineSearchTest, AtTheEndOfTheSearchTheOpponentIsShownAndTheBarFillsStepByStepIntoTheMatch) {
    openSearch(2, 0.1f, 0.3f);
    harness.advance(1.9);
    EXPECT_FALSE(search->searchIsFinished);
    // Stops as soon as the search reports its end, so the fill read below is still that of the
    // first loading step.
    harness.advanceUntil([&] { return search->searchIsFinished; }, 0.5);
    EXPECT_FALSE(searching->activeSelf());
    EXPECT_TRUE(found->activeSelf());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(played(kFound), 1);
    // Taken at the end of the search and compared after the bar has filled, to show that no
    // further change sound was played meanwhile.
    int changes = played(kChange);

    // Each step adds between 0.1 and 0.3 and then waits that many seconds.
    struct Step {
        // Clock time at which the new fill was first seen.
        double at;
        float fill;
    };
    std::vector<Step> steps{{harness.engine().clock().time(), search->fillerProgressBar->fillAmount}};
    harness.advanceUntil(
        [&] {
            float fill = search->fillerProgressBar->fillAmount;
            // An exact comparison is enough, because it only has to notice that the value moved;
            // the times recorded are those of the changes.
            if (fill != steps.back().fill) {
                steps.push_back({harness.engine().clock().time(), fill});
            }
            return !scenes.empty();
        },
        10);
    ASSERT_EQ(scenes, (std::vector<std::string>{"mainGame"}));
    EXPECT_EQ(steps.back().fill, 1.0f);
    // Steps of at most 0.3 reach no more than 0.9 after three, so a full bar takes at least four.
    ASSERT_GE(steps.size(), 4u);
    // steps[0] holds the first step, added as the bar appeared; then every wait equals the step before it.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        float added = i == 0 ? steps[0].fill : steps[i].fill - steps[i - 1].fill;
        // The small margin absorbs the rounding of float subtraction.
        EXPECT_GE(added, 0.1f - 1e-5f);
        EXPECT_LE(added, 0.3f + 1e-5f);
        if (i + 2 < steps.size()) {  // the last step fills to 1 and opens the match instead
            // A wait can end only on a frame, so the measured gap may differ from the exact one by
            // a frame or so.
            EXPECT_NEAR(steps[i + 1].at - steps[i].at, added, 1.5 * dc::test::HeadlessHarness::kFrame);
        }
    }
    EXPECT_EQ(played(kChange), changes);  // the cycling stopped
}

TEST_F(OnlineSearchTest, LosingTheInternetBeforeTheOpponentIsFoundEndsTheSearchWithTheDialog) {
    offerConnectionLossDialog();
    openSearch(2);
    harness.advance(0.5);
    connected = false;
    // Gives the connection watch a tenth of a second plus two frames to notice the loss, well
    // before the 2 s search would end.
    harness.advance(0.1 + 2 * dc::test::HeadlessHarness::kFrame);
    EXPECT_TRUE(lossDialogOpen());
    int changes = played(kChange);
    // Runs past the moment at which the search would have finished.
    harness.advance(3);
    EXPECT_FALSE(search->searchIsFinished);  // the search never ends
    EXPECT_TRUE(scenes.empty());
    EXPECT_GT(played(kChange), changes);  // the cycling goes on behind the dialog

    // Confirming the dialog is what leads to the main menu; until then no scene change was
    // recorded.
    dialogs->getActiveDialog(DialogTypes::ConnectionLossWithoutRetry)->dialogConfirmed();
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenu"}));
}

TEST_F(OnlineSearchTest, LosingTheInternetDuringTheLoadingBarDoesNotStopTheMatchFromLoading) {
    offerConnectionLossDialog();
    // Equal step bounds of 0.1 make the bar take about ten steps of 0.1 s, roughly one second,
    // which fits the 3 s limit below.
    openSearch(1, 0.1f, 0.1f);
    harness.advanceUntil([&] { return search->searchIsFinished; }, 2);
    // Cut only after the search has finished, when the loss must no longer matter.
    connected = false;
    harness.advanceUntil([&] { return !scenes.empty(); }, 3);
    EXPECT_FALSE(lossDialogOpen());
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainGame"}));
}

TEST_F(OnlineSearchTest, WithoutTheDialogInTheSceneALostConnectionStillLeadsBackToTheMainMenu) {
    // No DialogManager is created in this test, so the search has no dialog to open and must
    // change the scene by itself.
    openSearch(2);
    connected = false;
    harness.advance(0.2);
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenu"}));
}

TEST_F(OnlineSearchTest, ABrokenBotRowSendsTheSearchBackToTheMainMenu) {
    // Has to come before openSearch, because the opponent is built when the search starts.
    db.exec("update Bot set flagId = 9999");
    openSearch(2);
    // Already true after the single frame that openSearch runs.
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenu"}));
    harness.advance(3);
    EXPECT_FALSE(search->searchIsFinished);
    // Still one entry after more than the 2 s search time: the failed search neither repeats the
    // scene change nor goes on into the match.
    EXPECT_EQ(scenes.size(), 1u);
}

// Runs on a plain object without harness or database. The missing opponent is a null pointer and
// the missing castle an empty optional, while the army type still has a definite value.
TEST(OnlineManager, FindsNoOnlineOpponent) {
    OnlineManager online;
    EXPECT_EQ(online.FindPlayer(), nullptr);
    EXPECT_FALSE(online.GetCastle().has_value());
    EXPECT_EQ(online.GetArmyType(), ArmyType::Vikings);
}
