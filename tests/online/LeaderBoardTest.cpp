// The main menu's weekly leaderboard against the reference account server and scripted servers on
// loopback: rows, ranks and markers, the error panels and their retries, and the avatar pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "LoopbackServers.h"
#include "match/GameplayManager.h"
#include "online/LeaderBoardItemUI.h"
#include "online/LeaderBoardManager.h"
#include "online/LeaderBoardView.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TextInput.h"
#include "scenes/LeaderboardPanel.h"
#include "scenes/MainMenuFixture.h"
#include "support/HeadlessHarness.h"
#include "support/PngBytes.h"
#include "support/TestDatabase.h"
#include "ui/SetLanguageText.h"

namespace {

using dc::test::AccountServerOnLoopback;
using dc::test::HeadlessHarness;
using dc::test::ScriptedServer;
using dc::test::TestDatabase;

// The tests' pictures differ in size alone, which is what the avatar checks depend on.
std::string PngOf(int width, int height) {
    return dc::test::PngBytes(width, height, 200, 40, 40);
}

// Builds the leaderboard panel in a headless scene and lets it fetch from whichever loopback
// server the test names. The usual order is OpenBoard(), Settle(), then checks on view_ and
// Rows().
class LeaderBoardTest : public ::testing::Test {
protected:
    LeaderBoardTest() {
        eng::Log::setEchoToStderr(false);
        // The function reads network_ at each call, so a test can take the network away and bring
        // it back while the panel stands.
        eng::Reachability::setOverride([this] { return network_; });
    }
    ~LeaderBoardTest() override {
        // The override is shared by the whole process and captures this fixture; left in place,
        // later tests would call into a destroyed object.
        eng::Reachability::setOverride({});
        eng::Log::setEchoToStderr(true);
    }

    // The menu's panel, which fetches the board as it starts.
    void OpenBoard(const std::string& baseUrl) {
        // Must be set before the panel is built, because the fetch that starts with the panel uses
        // it.
        RegistrationManager::Get().baseUrl = baseUrl;
        view_ = &LeaderboardPanel::Build(harness_.root(), {400, 470}, rowTemplate_);
        // The panel starts, and with it the first fetch, in this frame; Settle() would otherwise
        // find nothing under way and return at once.
        harness_.advanceFrames(1);
    }

    // Runs frames, letting loopback servers answer in between, until no fetch is under way.
    void Settle() {
        // Frames advance virtual time while the servers answer in real time. The wait on the
        // sockets, made only while a fetch is open, keeps the frames from using up the limit of 8
        // before an answer can arrive.
        harness_.advanceUntil(
            [] {
                const bool idle = !LeaderBoardManager::instance || !LeaderBoardManager::instance->reloading;
                if (!idle)
                    eng::HttpClient::shared().waitForActivity(50);
                return idle;
            },
            8);
        // One more frame after the answer, so that the scene has taken up its changes before a
        // test looks at them.
        harness_.advanceFrames(1);
    }

    std::vector<eng::Node*> Rows() const {
        std::vector<eng::Node*> rows;
        eng::Node& grid = view_->grid->node();
        for (size_t i = 0; i < grid.childCount(); ++i) {
            // A destroyed row can still be among the grid's children, so rows of an earlier fetch
            // are left out here instead of being counted with the new ones.
            if (!grid.child(i).destroyed())
                rows.push_back(&grid.child(i));
        }
        return rows;
    }
    // The part must exist in the row and carry a label; neither is checked, so a renamed part
    // stops the test with a crash.
    static std::string TextAt(eng::Node& row, const char* part) {
        return row.find(part)->getComponent<eng::Label>()->text;
    }
    bool Shown(eng::Node* panel) const { return panel->activeSelf(); }
    // Presses the button directly rather than by a tap on the screen, so two presses can follow
    // each other without a frame between them.
    void Click(eng::Node* panel) { panel->find("Retry")->getComponent<eng::Button>()->click(); }

    HeadlessHarness harness_;
    TestDatabase database_;
    bool network_ = true;
    std::unique_ptr<eng::Node> rowTemplate_;
    LeaderBoardView* view_ = nullptr;
};

TEST_F(LeaderBoardTest, FortyFiveEntriesShowThirtyRowsRankedFromOneWithMarkersOnTheFirstThree) {
    AccountServerOnLoopback server;
    // Scores fall from 1000 in steps of 10, so the order of adding is also the ranking. Row 30 is
    // then Player29 with 710, and the last 15 accounts stay off the board.
    for (int i = 0; i < 45; ++i)
        server.addAccount("09" + std::to_string(100000 + i), "Player" + std::to_string(i), 1000 - i * 10);
    OpenBoard(server.baseUrl());
    Settle();

    ASSERT_TRUE(Shown(view_->leaderBoardPanel));
    EXPECT_TRUE(Shown(view_->leaderBoardPanelUser));
    EXPECT_FALSE(Shown(view_->noLeaderBoardPanel_ServerError));
    std::vector<eng::Node*> rows = Rows();
    ASSERT_EQ(rows.size(), 30u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextAt(*rows[i], "Rank"), std::to_string(i + 1));
        EXPECT_EQ(TextAt(*rows[i], "Nickname"), "Player" + std::to_string(i));
        EXPECT_EQ(TextAt(*rows[i], "Score"), std::to_string(1000 - i * 10));
        // Each marker is checked on all rows, so one that stays on beyond its own place is caught
        // as well.
        EXPECT_EQ(rows[i]->find("First")->activeSelf(), i == 0);
        EXPECT_EQ(rows[i]->find("Second")->activeSelf(), i == 1);
        EXPECT_EQ(rows[i]->find("Third")->activeSelf(), i == 2);
    }
    // Laid out top to bottom, one row under the other.
    EXPECT_LT(rows[0]->localPosition().y, rows[1]->localPosition().y);
}

TEST_F(LeaderBoardTest, AnEmptyWeekShowsTheBoardWithoutRowsAndSaysSoUntilRowsCome) {
    AccountServerOnLoopback server;
    OpenBoard(server.baseUrl());
    Settle();
    // An empty list is a successful answer, so the board itself is shown and not an error panel.
    EXPECT_TRUE(Shown(view_->leaderBoardPanel));
    EXPECT_TRUE(Rows().empty());
    ASSERT_NE(view_->emptyBoardMessage, nullptr);
    EXPECT_TRUE(view_->emptyBoardMessage->activeInHierarchy());
    // The text's key is checked here and its wording merely for not being empty, so the test holds
    // in whichever language is set.
    EXPECT_EQ(view_->emptyBoardMessage->getComponent<SetLanguageText>()->textType,
              TextType::Leaderboard_Empty);
    EXPECT_FALSE(view_->emptyBoardMessage->getComponent<eng::Label>()->text.empty());

    server.addAccount("09100000", "First", 10);
    server.advance(1);  // the server reads its board anew at most once a second
    // Fetches again on the panel that is already open; the message must give way to the row.
    view_->ShowXPScore();
    Settle();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(view_->emptyBoardMessage->activeInHierarchy());
}

// What the player's own block says, by edition and by whether the player is among the rows.
struct OwnStandingCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    GameDownloadType edition;
    const char* nickname;
    std::optional<TextType> note;  // the note shown instead of a rank
    // Null means that the block with rank and score is hidden and a note stands in its place.
    const char* rank;              // with the score, when the player is on the board
    const char* score;
};

class LeaderBoardOwnStanding : public LeaderBoardTest,
                               public ::testing::WithParamInterface<OwnStandingCase> {};

TEST_P(LeaderBoardOwnStanding, ThePlayersOwnRowShowsTheirRankAndScoreOrSaysWhyNot) {
    const OwnStandingCase c = GetParam();
    // The profile is changed before the manager exists, so whatever the manager loads already has
    // this nickname.
    database_.exec(std::string("update UserProfile set nickname = '") + c.nickname + "'");
    GameplayManager& gameplay =
        harness_.root().createChild("GameplayManager").addComponent<GameplayManager>();
    // Set before InitializePlayers() and before the panel is built, so the edition is known when
    // the player's own block is filled in.
    gameplay.gameDownloadType = c.edition;
    harness_.advanceFrames(1);
    gameplay.InitializePlayers();
    AccountServerOnLoopback server;
    // Scores are 400, 390, 380 and 370, which puts Player2 third with 380, the figures expected in
    // the direct edition's case.
    for (int i = 0; i < 4; ++i)
        server.addAccount("09" + std::to_string(200000 + i), "Player" + std::to_string(i), 400 - i * 10);
    OpenBoard(server.baseUrl());
    Settle();
    ASSERT_TRUE(Shown(view_->leaderBoardPanelUser));
    for (eng::Node* note : {view_->ownScoresNotSent, view_->ownNotRanked}) {
        ASSERT_NE(note, nullptr);
        const TextType key = note->getComponent<SetLanguageText>()->textType;
        // An empty optional equals no key, so a case without a note requires both notes to be
        // hidden.
        EXPECT_EQ(note->activeInHierarchy(), c.note == key) << TextTypeName(key);
        if (c.note == key) {
            EXPECT_FALSE(note->getComponent<eng::Label>()->text.empty()) << "the note says something";
        }
    }
    ASSERT_NE(view_->ownStanding, nullptr);
    EXPECT_EQ(view_->ownStanding->activeInHierarchy(), c.rank != nullptr);
    // Rank and score are null in the cases with a note, and comparing a string with a null pointer
    // is undefined, so the labels are read only when a rank is expected.
    if (c.rank != nullptr) {
        EXPECT_EQ(view_->ownRankLabel->text, c.rank);
        EXPECT_EQ(view_->ownScoreLabel->text, c.score);
    }
}

// The store edition case uses Player2, who is on the board, so its note must follow from the
// edition and not from a missing row.
INSTANTIATE_TEST_SUITE_P(
    Editions, LeaderBoardOwnStanding,
    ::testing::Values(OwnStandingCase{"StoreEditionPostsNoScores", GameDownloadType::GooglePlay, "Player2",
                                      TextType::Leaderboard_ScoresNotSent, nullptr, nullptr},
                      OwnStandingCase{"DirectEditionOnTheBoard", GameDownloadType::Direct, "Player2",
                                      std::nullopt, "3", "380"},
                      OwnStandingCase{"DirectEditionNotOnTheBoard", GameDownloadType::Direct, "Newcomer",
                                      TextType::Leaderboard_NotRankedYet, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<OwnStandingCase>& info) { return std::string(info.param.name); });

TEST_F(LeaderBoardTest, WithoutANetworkShowsItsPanelAndAsksTheServerNothing) {
    ScriptedServer server;
    // A good answer stands ready, so the panel without a board can't be the result of a failing
    // server.
    server.answer(200, "[]");
    network_ = false;
    OpenBoard(server.baseUrl());
    Settle();
    EXPECT_TRUE(Shown(view_->noLeaderBoardPanel_NoInternet));
    EXPECT_FALSE(Shown(view_->leaderBoardPanel));
    // Looking at the panel alone wouldn't show whether a request had gone out; the server's own
    // record does.
    EXPECT_TRUE(server.requests().empty());

    network_ = true;
    // The same server and address are used again. The network's return is the one change, so Retry
    // has to ask about it anew.
    Click(view_->noLeaderBoardPanel_NoInternet);
    Settle();
    EXPECT_TRUE(Shown(view_->leaderBoardPanel));
    EXPECT_FALSE(Shown(view_->noLeaderBoardPanel_NoInternet));
}

TEST_F(LeaderBoardTest, AServerThatIsDownShowsTheErrorPanelAndRetryBringsTheBoardBackOnceItIsUp) {
    OpenBoard(dc::test::refusedBaseUrl());
    Settle();
    EXPECT_TRUE(Shown(view_->noLeaderBoardPanel_ServerError));
    EXPECT_FALSE(Shown(view_->leaderBoardPanel));

    AccountServerOnLoopback server;
    server.addAccount("0912", "Rostam", 50);
    // The new server has an address of its own, so this also shows that Retry reads baseUrl afresh
    // instead of repeating the old request.
    RegistrationManager::Get().baseUrl = server.baseUrl();
    Click(view_->noLeaderBoardPanel_ServerError);
    Settle();
    EXPECT_TRUE(Shown(view_->leaderBoardPanel));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextAt(*Rows()[0], "Nickname"), "Rostam");
}

TEST_F(LeaderBoardTest, AnswersThatAreNoListOfRowsCountAsAServerError) {
    // All three come with status 200, so the shape of the body has to decide: valid JSON that
    // isn't an array fails just as broken text does.
    for (const char* body : {"{}", "not json", R"({"error_code": 0})"}) {
        SCOPED_TRACE(body);
        ScriptedServer server;
        server.answer(200, body);
        OpenBoard(server.baseUrl());
        Settle();
        EXPECT_TRUE(Shown(view_->noLeaderBoardPanel_ServerError));
        EXPECT_FALSE(Shown(view_->leaderBoardPanel));
        // Takes this round's panel away, and the frame after it carries that out, so the next
        // OpenBoard() starts with a new one.
        view_->node().destroy();
        harness_.advanceFrames(1);
    }
}

TEST_F(LeaderBoardTest, TwoQuickRetriesStartOneFetch) {
    ScriptedServer server;
    // The first fetch has to fail, since the Retry button sits on the error panel.
    server.answer(500, "{}");
    OpenBoard(server.baseUrl());
    Settle();
    ASSERT_TRUE(Shown(view_->noLeaderBoardPanel_ServerError));
    server.answer(200, R"([{"userName": "Arash", "total_score": 7}])");
    // No frame runs between the two clicks, so the second one meets a fetch that is still under
    // way.
    Click(view_->noLeaderBoardPanel_ServerError);
    Click(view_->noLeaderBoardPanel_ServerError);
    Settle();
    // The opening fetch and one retry. If the second click started its own fetch, there would be
    // three.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(LeaderBoardTest, RowsOfAFetchReplaceThoseOfTheLastOne) {
    ScriptedServer server;
    server.answer(200, R"([{"userName": "A", "total_score": 3}, {"userName": "B", "total_score": 2}])");
    OpenBoard(server.baseUrl());
    Settle();
    ASSERT_EQ(Rows().size(), 2u);
    server.answer(200, R"([{"userName": "C", "total_score": 9}])");
    view_->ShowXPScore();
    Settle();
    // One row, not three: the two earlier rows must be gone and not merely pushed down.
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextAt(*Rows()[0], "Nickname"), "C");
}

TEST_F(LeaderBoardTest, AManagerOutlivesTheMenuWhoseViewItShowed) {
    ScriptedServer server;
    server.answer(200, "[]");
    OpenBoard(server.baseUrl());
    Settle();
    // Stands for leaving the menu. The manager must let go of its pointer to the view, or the call
    // below would reach a destroyed object.
    view_->node().destroy();
    harness_.advanceFrames(1);
    EXPECT_EQ(LeaderBoardManager::Get().leaderBoardView, nullptr);
    LeaderBoardManager::Get().SuccessGettingLeaderBoard(R"([{"userName": "late"}])");  // nothing to draw on
    // The answer is still read and kept without a view, and a row that lacks total_score counts
    // too.
    EXPECT_EQ(LeaderBoardManager::Get().leaderBoardItemsClasses.size(), 1u);
}

// Avatars: what a server sends for a row's picture, and what the row shows.
struct AvatarCase {
    const char* what;
    std::string body;
    int status;
    // False means that the row must keep the default picture.
    bool shown;
};

TEST_F(LeaderBoardTest, AnAvatarIsShownOnlyWhenItIsASmallEnoughPngOrJpeg) {
    std::string hugeClaim = PngOf(4, 4);
    // Rewrite the header's size to 20000 x 20000; the check reads it before any decoding.
    for (int i = 0; i < 2; ++i) {
        // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
        // first. 20000 is 0x4E20, so the four bytes written each time are 00 00 4E 20.
        const uint32_t v = 20000;
        for (int b = 0; b < 4; ++b)
            hugeClaim[16 + i * 4 + b] = static_cast<char>(v >> (24 - 8 * b));
    }
    // The oversized case is a real picture followed by 1,126,400 zero bytes, past the 1,048,576 of
    // 1 MiB, so its size alone can rule it out. The last case is a good picture that its status
    // rules out.
    const AvatarCase cases[] = {
        {"a small PNG", PngOf(32, 32), 200, true},
        {"a PNG claiming 20000 x 20000 pixels", hugeClaim, 200, false},
        {"more than 1 MiB", PngOf(8, 8) + std::string(1100 * 1024, '\0'), 200, false},
        {"an HTML page", "<html>not a picture</html>", 200, false},
        {"a picture with an error status", PngOf(8, 8), 404, false},
    };
    int n = 0;
    for (const AvatarCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer pictures;
        // Even the HTML page is sent as image/png, so the bytes have to be examined and not just
        // the declared type.
        pictures.answer(c.status, c.body, "image/png");
        // A fresh name for each case, because avatars are kept by address for the whole run and an
        // earlier result must not answer for a later one.
        const std::string url = pictures.baseUrl() + "avatar" + std::to_string(n++) + ".png";
        ScriptedServer board;
        board.answer(
            200,
            nlohmann::json::array({{{"userName", "Kaveh"}, {"total_score", 1}, {"avatarURL", url}}}).dump());
        OpenBoard(board.baseUrl());
        Settle();
        ASSERT_EQ(Rows().size(), 1u);
        eng::Sprite* avatar = Rows()[0]->find("Avatar")->getComponent<eng::Sprite>();
        // Settle() follows the board's fetch alone, while the avatar is a request of its own.
        // Waiting for zero active requests isn't enough, as that also holds before the download
        // starts, so the server must have been asked too.
        harness_.advanceUntil(
            [&] {
                eng::HttpClient::shared().waitForActivity(50);
                return !pictures.requests().empty() && eng::HttpClient::shared().activeCount() == 0;
            },
            5);
        harness_.advanceFrames(2);
        // Holds for the refused pictures as well: a bad avatar is not asked for again.
        EXPECT_EQ(pictures.requests().size(), 1u);
        // The comparison gives a bool that must match c.shown, so one line covers both outcomes.
        EXPECT_EQ(avatar->picture == LeaderBoardItemUI::AvatarKey(url), c.shown) << avatar->picture;
        if (!c.shown) {
            EXPECT_EQ(avatar->picture, "UI/avatarDefault");
        }
        view_->node().destroy();
        harness_.advanceFrames(1);
    }
}

TEST_F(LeaderBoardTest, ARowWithoutAnAvatarAddressStartsNoDownloadAndAnAvatarIsFetchedOncePerRun) {
    ScriptedServer pictures;
    pictures.answer(200, PngOf(16, 16), "image/png");
    const std::string url = pictures.baseUrl() + "same.png";
    ScriptedServer board;
    // The row without an address comes first, followed by two that share one, so the rows can be
    // told apart by index below.
    board.answer(200, nlohmann::json::array({{{"userName", "NoPicture"}, {"avatarURL", ""}},
                                             {{"userName", "A"}, {"avatarURL", url}},
                                             {{"userName", "B"}, {"avatarURL", url}}})
                          .dump());
    OpenBoard(board.baseUrl());
    Settle();
    harness_.advanceUntil(
        [&] {
            eng::HttpClient::shared().waitForActivity(50);
            return pictures.requests().size() >= 1 && eng::HttpClient::shared().activeCount() == 0;
        },
        5);
    // The first row asked for nothing; two rows with one address may fetch it together once.
    EXPECT_LE(pictures.requests().size(), 2u);
    // The count may be 1 or 2 at this point, so the second showing is measured against it and must
    // add nothing.
    const size_t fetched = pictures.requests().size();
    view_->ShowXPScore();
    Settle();
    harness_.advanceFrames(3);
    EXPECT_EQ(pictures.requests().size(), fetched);  // drawn again from the run's cache
    EXPECT_EQ(Rows()[0]->find("Avatar")->getComponent<eng::Sprite>()->picture, "UI/avatarDefault");
    // The last row is one of the two sharing an address, and it must have its picture although no
    // new download was made.
    EXPECT_EQ(Rows()[2]->find("Avatar")->getComponent<eng::Sprite>()->picture,
              LeaderBoardItemUI::AvatarKey(url));
}

}  // namespace

namespace {

TEST(LeaderBoardItemUI, ALongNicknameIsCutToTheRowsLettersWithAnEllipsis) {
    // The limit of 12 includes the ellipsis, so a longer name keeps at most 11 letters:
    // CastleCrusher, with 13, becomes CastleCrush and the mark. A space left at the cut is
    // dropped, which is why "Abcdefghij klm" keeps only 10.
    struct Case {
        const char* nickname;
        const char* shown;
    } const cases[] = {
        {"Arash", "Arash"},
        {"TwelveLetter", "TwelveLetter"},
        {"CastleCrusher", "CastleCrush\u2026"},
        {"Sir Lancelot of the Lake", "Sir Lancelo\u2026"},
        {"Sir Lancelo And", "Sir Lancelo\u2026"},
        {"Abcdefghij k", "Abcdefghij k"},
        {"Abcdefghij klm", "Abcdefghij\u2026"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        EXPECT_EQ(LeaderBoardItemUI::ShortNickname(c.nickname, 12), c.shown);
    }
    // Persian is cut by letters, not bytes, and then shaped: never half a letter.
    const std::string persian =
        "\u0631\u0633\u062A\u0645\u0020\u062F\u0633\u062A\u0627\u0646\u0020\u067E\u0647\u0644\u0648\u0627"
        "\u0646";
    // The name has 17 code points, so it must be cut. Its eleventh is a space, so the result can
    // be shorter than 12, and the check below allows for that.
    const std::string shown = LeaderBoardItemUI::ShortNickname(persian, 12);
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
    EXPECT_LE(eng::TextInput::codePointCount(shown), 12u);
}

// On the real menu: a fetch covers the menu with the loading dialog, which takes the taps until the answer
// comes, or the time-out.
TEST(LeaderBoardView, AFetchOnTheMenuShowsTheLoadingDialogUntilItsAnswerOrItsTimeOut) {
    eng::Log::setEchoToStderr(false);
    dc::test::MainMenuFixture menu;
    ASSERT_FALSE(menu.isOpen(DialogTypes::loading));
    // One round has a server that answers and the other a server that stays silent, so both ways
    // of closing the dialog go through the same checks.
    for (bool answers : {true, false}) {
        ScriptedServer scripted;
        scripted.answer(200, "[]");
        dc::test::SilentServer silent;
        RegistrationManager::Get().baseUrl = answers ? scripted.baseUrl() : silent.baseUrl();
        LeaderBoardManager::Get().Reload(LeaderBoardScoreTypes::XP);
        // Checked before a frame has run: the dialog must open within Reload() itself, leaving no
        // moment in which a tap could reach the menu.
        EXPECT_TRUE(menu.isOpen(DialogTypes::loading));
        if (!answers) {
            // Time passes before and after the tap, so a scene change that needs some frames would
            // have happened by the check.
            menu.harness().advance(1);
            menu.Tap("Menu/Pager/Content/MainPage/PlayPulse/PlayButton");
            menu.harness().advance(1);
            EXPECT_EQ(menu.sceneName(), MainMenuScene::kName) << "Play waits for the answer";
            EXPECT_TRUE(menu.isOpen(DialogTypes::loading));
        }
        EXPECT_TRUE(menu.SettleRequests()) << (answers ? "the answer" : "the time-out") << " closes it";
        // Also prepares the next round, where a dialog left open would make the check after
        // Reload() pass for the wrong reason.
        EXPECT_FALSE(menu.isOpen(DialogTypes::loading));
    }
    eng::Log::setEchoToStderr(true);
}

}  // namespace
