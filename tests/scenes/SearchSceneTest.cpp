// The opponent search screen between the play button and the match: the match is played against the
// opponent the screen showed; a connection lost before the opponent is found leads back to the main
// menu, one lost during the loading bar does not stop the match.
#include <gtest/gtest.h>

#include "match/GameplayManager.h"
#include "match/OnlineSearch.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "support/FlowFixture.h"
#include "ui/PersianShaper.h"

namespace dc::test {
namespace {

// Drives the opponent search scene on the harness clock, starting from a stored profile with a
// nickname and four finished matches. SetUp opens the scene and runs one frame, so every test
// begins with the search just under way. The tests tell the search phase from the loading bar by
// searchIsFinished, and cut the connection in one phase or the other through networkUp.
struct SearchTest : ::testing::Test {
    FlowFixture f{"UPDATE UserProfile SET nickname = 'Roxana', totalPlayedCount = 4"};
    void SetUp() override {
        f.open("onlineSearch");
        f.harness().advanceFrames(1);
    }
    OnlineSearch& search() { return *f.root().getComponentInChildren<OnlineSearch>(); }
};

TEST_F(SearchTest, TheMatchIsPlayedAgainstTheOpponentTheSearchShowed) {
    // Taken before the search has finished: the opponent exists from the start, and comparing this
    // same pointer in the match shows that no other one was drawn in between.
    Player* shownOpponent = GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo);
    ASSERT_NE(shownOpponent, nullptr);
    EXPECT_EQ(f.root().findDeep("PlayerOneCard")->findDeep("Name")->getComponent<eng::Label>()->text,
              "Roxana");
    ASSERT_TRUE(f.harness().advanceUntil([&] { return search().searchIsFinished; }, 8));
    eng::Node* found = f.root().findDeep("Found");
    ASSERT_TRUE(found->activeInHierarchy());
    EXPECT_FALSE(f.root().findDeep("Searching")->activeInHierarchy());
    const std::string shownName = found->find("Name")->getComponent<eng::Label>()->text;
    // The label holds shaped text, so the raw nickname goes through the same shaper before the two
    // are compared.
    EXPECT_EQ(shownName, PersianShaper::Shape(shownOpponent->userProfile.nickname));

    ASSERT_TRUE(f.reaches("mainGame"));
    f.harness().advanceFrames(2);
    EXPECT_EQ(GameplayManager::instance->GetPlayer(PlayersSide::PlayerTwo), shownOpponent);
    EXPECT_EQ(GameplayManager::instance->gameState, GameState::BeforeGameStart);
}

TEST_F(SearchTest, WhileSearchingTheNameShowsThreeToNineQuestionMarks) {
    auto* name = f.root().findDeep("Searching")->find("Name")->getComponent<eng::Label>();
    // At most 40 samples, 0.1 s apart. The checks also run on the sample in which the search ends,
    // so the question marks must still be there then.
    for (int i = 0; i < 40 && !search().searchIsFinished; ++i) {
        f.harness().advance(0.1);
        const std::string& text = name->text;
        EXPECT_EQ(text.find_first_not_of('?'), std::string::npos) << text;
        EXPECT_GE(text.size(), 3u);
        EXPECT_LE(text.size(), 9u);
    }
}

TEST_F(SearchTest, AConnectionLostBeforeTheOpponentIsFoundLeadsBackToTheMainMenu) {
    f.harness().advance(0.5);
    f.networkUp = false;
    f.harness().advance(0.3);
    ASSERT_NE(f.openDialog(DialogTypes::ConnectionLossWithoutRetry), nullptr);
    // Eight seconds is the limit within which an undisturbed search must finish in the other
    // tests.
    f.harness().advance(8);
    EXPECT_EQ(f.sceneName(), "onlineSearch") << "the search waits on the dialog";
    f.networkUp = true;
    // Even with the network back, confirming leaves for the menu instead of resuming the search.
    f.confirm(DialogTypes::ConnectionLossWithoutRetry);
    EXPECT_TRUE(f.reaches("mainMenu"));
}

TEST_F(SearchTest, AConnectionLostDuringTheLoadingBarDoesNotStopTheMatchFromLoading) {
    ASSERT_TRUE(f.harness().advanceUntil([&] { return search().searchIsFinished; }, 8));
    f.networkUp = false;
    EXPECT_TRUE(f.reaches("mainGame"));
    EXPECT_EQ(f.openDialog(DialogTypes::ConnectionLossWithoutRetry), nullptr);
}

}  // namespace
}  // namespace dc::test
