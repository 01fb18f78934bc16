// Matches between two players through the real server on loopback: rooms, long polls, the referee's
// refusals, the server's turn timer, players away and back, the records. The clock is set by the test;
// the rooms' timer is ticked by the test after moving it.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <cstdlib>
#include <future>
#include <set>

#include "AccountServer.h"
#include "FriendTestClient.h"
#include "PostgresFriendRoomStore.h"
#include "PostgresStorage.h"
#include "RoomCode.h"
#include "ServerTestSupport.h"

namespace dcserver {
namespace {

using testing::FriendAnswer;
using testing::FriendTestClient;

// A server on SQLite storage with three registered players. Ali makes the room and gets seat 1,
// Sara joins it and gets seat 2, and Omid is the outsider. Time stands still until a test moves
// it, which makes exact milliseconds testable.
class FriendMatchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        under_ = testing::makeStorage("sqlite");
        // Without bounds the tests of play meet no refusals for too many requests. Tests of the
        // bounds call start again with limits of their own.
        start(FriendLimits::unbounded());
    }
    void TearDown() override { server_->stop(); }

    // May be called again within a test: the old server is stopped and a new one made on the same
    // storage, so accounts and records outlive it.
    void start(FriendLimits friends, int threads = 4, std::string proxyHeader = "") {
        if (server_)
            server_->stop();
        ServerLimits limits;
        limits.friends = friends;
        limits.trustedProxyHeader = proxyHeader;
        limits.newAccounts = {};
        limits.http.threads = threads;
        server_ = std::make_unique<AccountServer>(
            under_->storage(), clock_, limits, [this](const std::string& line) { logged_.push_back(line); });
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        server_->start();
        // The new server has a new port, so the players are pointed at it before they register.
        // Phone 09120000001 gives the name "p001", the digits from the ninth on.
        for (FriendTestClient* player : {&ali_, &sara_, &omid_}) {
            player->usePort(port_);
            ASSERT_TRUE(player->registerAs("p" + player->phone().substr(8)));
        }
    }

    // Ali makes a room, Sara joins it and both games show the board: Sara's view of the first turn.
    FriendAnswer startMatch() {
        FriendAnswer made = ali_.create();
        EXPECT_EQ(made.code(), "0");
        code_ = made.body["room"];
        FriendAnswer joined = sara_.join(code_);
        EXPECT_EQ(joined.code(), "0");
        // The first game to say ready does not begin the match, the second does. Turn time runs
        // only from there, so tests get a full first turn.
        EXPECT_EQ(ali_.ready(code_).body["begun"], false);
        FriendAnswer begun = sara_.ready(code_);
        EXPECT_EQ(begun.body["begun"], true);
        return begun;
    }
    // Holds only for rooms that Ali made and Sara joined.
    FriendTestClient& player(int seat) { return seat == 1 ? ali_ : sara_; }
    // The lowest free line of the state's board, from the moves it lists (after = 0).
    static int freeLine(const FriendAnswer& state) {
        // A state that lists only later moves would make drawn lines look free here.
        std::set<int> drawn;
        for (auto [n, line] : state.moves())
            drawn.insert(line);
        int line = 0;
        while (drawn.count(line))
            ++line;
        return line;
    }
    // The player to move draws the lowest free line; the state after it (all moves listed).
    FriendAnswer playOne(const FriendAnswer& state) {
        const int turn = state.body["turn"];
        // Moves are numbered from 1, so after 4 moves the next one is number 5.
        const int n = state.body["moveCount"].get<int>() + 1;
        FriendAnswer moved = player(turn).move(code_, n, freeLine(state));
        EXPECT_EQ(moved.code(), "0") << moved.body.dump();
        return player(turn).wait(code_, 0);
    }
    // The order matters: the clock moves first, then the rooms' timer acts on the new time, then
    // the HTTP front is woken to end the holds that are over.
    void advance(int64_t millis) {
        clock_.advanceMillis(millis);
        server_->friends().tick();
        server_->http().wake();
    }
    std::future<FriendAnswer> waitInBackground(FriendTestClient& who, int64_t after, int64_t version) {
        // Comparing with the count from before lets polls be parked already. The helper returns
        // once one more is parked, so whatever the test does next happens while this poll waits.
        const size_t before = server_->http().parkedRequests();
        auto poll = std::async(std::launch::async,
                               [&who, this, after, version] { return who.wait(code_, after, version); });
        EXPECT_TRUE(testing::eventually([&] { return server_->http().parkedRequests() > before; }));
        // The future comes from std::async, so destroying it waits for the poll to end. A test
        // must therefore bring about an answer to each poll it starts.
        return poll;
    }

    // The start is given in seconds, while the tests move the clock in milliseconds.
    ManualClock clock_{testing::kMonday + 12 * 3600};
    // Declared before the server so that it is destroyed after it, as the server works on this
    // storage.
    std::unique_ptr<testing::StorageUnderTest> under_;
    std::unique_ptr<AccountServer> server_;
    int port_ = 0;
    std::vector<std::string> logged_;
    // Port 0 is only a placeholder until start gives the real one.
    FriendTestClient ali_{0, "09120000001"};
    FriendTestClient sara_{0, "09120000002"};
    FriendTestClient omid_{0, "09120000003"};
    // The room that playOne and most tests act on. A test that does not use startMatch sets it
    // itself.
    std::string code_;
};

// The creator waits with a parked poll while the friend types the code. Both must end up in the
// same playing match, each with a seat of their own.
TEST_F(FriendMatchesTest, ARoomWaitsUnderItsCodeAndTheFriendWhoTypesItJoinsIntoPlay) {
    FriendAnswer made = ali_.create();
    ASSERT_EQ(made.code(), "0");
    EXPECT_EQ(made.body["status"], "waiting");
    EXPECT_EQ(made.body["seat"], 1);
    const std::string code = made.body["room"];
    ASSERT_EQ(code.size(), kRoomCodeLength);
    EXPECT_EQ(code.find_first_not_of(kRoomCodeAlphabet), std::string::npos);
    code_ = code;

    // Typed the way a person might: "ABCDEF" is sent as " abc-def", and the server must still find
    // the room.
    std::string typed = code.substr(0, 3) + "-" + code.substr(3);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Parked before the join, so only the join can bring its answer with status "playing".
    auto creatorPoll = waitInBackground(ali_, 0, made.body["version"]);
    FriendAnswer joined = sara_.join(" " + typed);
    ASSERT_EQ(joined.code(), "0") << joined.body.dump();
    EXPECT_EQ(joined.body["status"], "playing");
    EXPECT_EQ(joined.body["seat"], 2);
    EXPECT_EQ(joined.body["width"], 6);
    EXPECT_EQ(joined.body["height"], 4);
    EXPECT_EQ(joined.body["turnMillisLeft"], 5000);
    // Either seat may start. That is why the tests read the turn from the state and never assume
    // it.
    EXPECT_TRUE(joined.body["first"] == 1 || joined.body["first"] == 2);
    EXPECT_EQ(joined.body["turn"], joined.body["first"]);
    ASSERT_EQ(joined.body["players"].size(), 2u);
    EXPECT_EQ(joined.body["players"][0]["userName"], "p001");
    EXPECT_EQ(joined.body["players"][1]["userName"], "p002");
    // The players' numbers all begin with 0912, so one search covers both.
    EXPECT_EQ(joined.body.dump().find("0912"), std::string::npos);  // no number, no token
    EXPECT_EQ(joined.body.dump().find("token"), std::string::npos);

    FriendAnswer seen = creatorPoll.get();
    EXPECT_EQ(seen.body["status"], "playing");
    EXPECT_EQ(seen.body["seat"], 1);
    // The seed also decides a match with equal boxes, so both games have to see the same one.
    EXPECT_EQ(seen.body["seed"], joined.body["seed"]);
}

TEST_F(FriendMatchesTest, EachPlayersFlagSentWithCreateAndJoinReachesBothDevices) {
    FriendAnswer made = ali_.send("create", {{"flagPattern", "Flag_07"}, {"flagColor", "#61BF42FF"}});
    ASSERT_EQ(made.code(), "0") << made.body.dump();
    EXPECT_EQ(made.body["players"][0]["flagPattern"], "Flag_07");
    code_ = made.body["room"];
    FriendAnswer joined =
        sara_.send("join", {{"room", code_}, {"flagPattern", "Flag_26"}, {"flagColor", "#0c88f2ff"}});
    ASSERT_EQ(joined.code(), "0") << joined.body.dump();
    // The joiner's answer and the creator's next poll must show the same two flags, in seat order.
    for (const FriendAnswer& seen : {joined, ali_.wait(code_, 0)}) {
        EXPECT_EQ(seen.body["players"][0]["flagPattern"], "Flag_07");
        EXPECT_EQ(seen.body["players"][0]["flagColor"], "#61BF42FF");
        EXPECT_EQ(seen.body["players"][1]["flagPattern"], "Flag_26");
        EXPECT_EQ(seen.body["players"][1]["flagColor"], "#0c88f2ff");
    }
    // A game that sends no flag is shown without one.
    FriendAnswer other = omid_.create();
    EXPECT_EQ(other.body["players"][0]["flagPattern"], "");
}

TEST_F(FriendMatchesTest, AFlagThatIsNoneOfTheGamesIsRefusedAsABadRequest) {
    // Flag_26 is accepted elsewhere, so 27 lies just past the end. Several cases keep the right
    // length so that length alone cannot catch them: "../x/01" is as long as "Flag_01", and
    // "BF4242FFF" as long as "#BF4242FF".
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"a pattern without a colour", {{"flagPattern", "Flag_01"}}},
        {"a colour without a pattern", {{"flagColor", "#BF4242FF"}}},
        {"a pattern past the last flag", {{"flagPattern", "Flag_27"}, {"flagColor", "#BF4242FF"}}},
        {"pattern zero", {{"flagPattern", "Flag_00"}, {"flagColor", "#BF4242FF"}}},
        {"a pattern of another name", {{"flagPattern", "../x/01"}, {"flagColor", "#BF4242FF"}}},
        {"a long pattern", {{"flagPattern", "Flag_011"}, {"flagColor", "#BF4242FF"}}},
        {"a colour without alpha", {{"flagPattern", "Flag_01"}, {"flagColor", "#BF4242"}}},
        {"a colour that is no hex", {{"flagPattern", "Flag_01"}, {"flagColor", "#BF4242GG"}}},
        {"a colour without its sign", {{"flagPattern", "Flag_01"}, {"flagColor", "BF4242FFF"}}},
        {"an empty colour", {{"flagPattern", "Flag_01"}, {"flagColor", ""}}},
    };
    code_ = ali_.create().body["room"];
    for (const auto& c : cases) {
        // Each bad flag is tried on both requests that take one, create and join.
        FriendAnswer made = omid_.send("create", c.fields);
        EXPECT_EQ(made.status, 400) << c.what;
        EXPECT_EQ(made.code(), "1000") << c.what;
        auto fields = c.fields;
        fields.emplace_back("room", code_);
        EXPECT_EQ(sara_.send("join", fields).code(), "1000") << c.what;
    }
    // If a refused join had taken the seat, the room would be playing by now.
    EXPECT_EQ(ali_.wait(code_, 0).body["status"], "waiting");  // nobody joined with a bad flag
}

// A loading game must not cost its player the first turn, so the turn keeps its full 5000 ms until
// both games have said ready.
TEST_F(FriendMatchesTest, TheFirstTurnsTimeBeginsWhenBothGamesAreReady) {
    code_ = ali_.create().body["room"];
    FriendAnswer joined = sara_.join(code_);
    EXPECT_EQ(joined.body["begun"], false);
    const int turn = joined.body["turn"];
    // Loading the match takes eight seconds; both keep polling meanwhile; no line is drawn.
    for (int i = 0; i < 2; ++i) {
        // Two steps of 4 s exceed the 5 s of a turn, so a clock that ran too early would have
        // drawn a line. The polls after each step keep both seats from being 10 s away.
        advance(4000);
        EXPECT_EQ(ali_.wait(code_, 0).body["turnMillisLeft"], 5000);
        EXPECT_EQ(sara_.wait(code_, 0).body["moveCount"], 0);
    }
    EXPECT_EQ(player(turn).move(code_, 1, 3).code(), "6001");  // not before the turn begins
    FriendAnswer one = ali_.ready(code_);
    EXPECT_EQ(one.body["begun"], false);
    // The list is in seat order: Ali is ready, Sara not yet.
    EXPECT_EQ(one.body["ready"], (nlohmann::json{true, false}));
    auto poll = waitInBackground(ali_, 0, one.body["version"]);
    FriendAnswer both = sara_.ready(code_);
    EXPECT_EQ(both.body["begun"], true);
    EXPECT_EQ(poll.get().body["begun"], true);  // the waiting game hears it at once
    // Counted from Sara's ready, not from the join 8 s earlier, 4999 ms leave 1 ms of the turn.
    advance(4999);
    EXPECT_EQ(sara_.wait(code_, 0).body["turnMillisLeft"], 1);
    advance(1);
    FriendAnswer ranOut = ali_.wait(code_, 0);
    ASSERT_EQ(ranOut.body["moveCount"], 1);
    EXPECT_EQ(ranOut.body["moves"][0]["timedOut"], true);
    // The line drawn by the server is booked to the seat whose time ran out.
    EXPECT_EQ(ranOut.body["moves"][0]["seat"], turn);
}

// One silent game cannot block the match for good: 15 s after the join it begins anyway. The steps
// add up to 7000 + 7999 + 1 = 15000 ms.
TEST_F(FriendMatchesTest, AGameThatNeverSaysReadyHoldsTheFirstTurnForFifteenSecondsAtMost) {
    code_ = ali_.create().body["room"];
    const int turn = sara_.join(code_).body["turn"];
    ali_.ready(code_);  // Sara's game never says it
    advance(7000);
    // Both poll at 7 s because a seat unheard of for 10 s loses. The next 8 s then stay below that
    // bound.
    ali_.wait(code_, 0);
    sara_.wait(code_, 0);
    advance(7999);
    FriendAnswer state = sara_.wait(code_, 0);
    EXPECT_EQ(state.body["begun"], false);
    // Parked 1 ms before the limit, so the poll also shows that the timer's own change reaches a
    // waiting game.
    auto poll = waitInBackground(ali_, 0, state.body["version"]);
    advance(1);
    FriendAnswer begun = poll.get();
    EXPECT_EQ(begun.body["begun"], true);
    // The turn gets its whole 5 s from the moment it begins, none of it used up by the wait.
    EXPECT_EQ(begun.body["turnMillisLeft"], 5000);
    EXPECT_EQ(player(turn).move(code_, 1, 3).code(), "0");
}

TEST_F(FriendMatchesTest, AParkedPollIsAnsweredWithTheOtherPlayersMove) {
    FriendAnswer state = startMatch();
    const int turn = state.body["turn"];
    FriendTestClient& other = player(turn == 1 ? 2 : 1);
    // The version is the one the player has already seen, so the server has nothing new and parks
    // the poll.
    auto poll = waitInBackground(other, 0, state.body["version"]);
    ASSERT_EQ(player(turn).move(code_, 1, 7).code(), "0");
    FriendAnswer got = poll.get();
    ASSERT_EQ(got.code(), "0");
    // Each pair is a move's number and its line.
    EXPECT_EQ(got.moves(), (std::vector<std::pair<int, int>>{{1, 7}}));
    EXPECT_EQ(got.body["moves"][0]["seat"], turn);
    EXPECT_EQ(got.body["moves"][0]["timedOut"], false);
    // A single line closes no box, so the turn passes to the other seat.
    EXPECT_EQ(got.body["turn"], turn == 1 ? 2 : 1);
}

TEST_F(FriendMatchesTest, APollWithNothingNewIsAnsweredUnchangedWhenItsHoldEnds) {
    FriendAnswer made = ali_.create();
    code_ = made.body["room"];
    auto poll = waitInBackground(ali_, 0, made.body["version"]);
    // The hold of a poll is 20 s: 1 ms before its end the poll must still be waiting.
    advance(19999);
    // A wait of zero only looks whether the answer is there, without giving it time to arrive.
    EXPECT_EQ(poll.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    advance(1);
    FriendAnswer got = poll.get();
    EXPECT_EQ(got.code(), "0");
    EXPECT_EQ(got.body["status"], "waiting");
    // The same version tells the game that nothing has changed, so it can simply poll again.
    EXPECT_EQ(got.body["version"], made.body["version"]);
    EXPECT_EQ(server_->friends().parkedPolls(), 0u);
}

TEST_F(FriendMatchesTest, AWholeMatchPlayedToTheEndIsCountedOnceInBothRecords) {
    FriendAnswer state = startMatch();
    // Each round draws one line, so the loop ends when the board is full.
    while (state.body["status"] == "playing")
        state = playOne(state);
    ASSERT_EQ(state.body["status"], "finished");
    // A board 6 wide and 4 high has 6 x 5 = 30 horizontal and 7 x 4 = 28 vertical lines, 58 in
    // all, around 24 boxes.
    EXPECT_EQ(state.body["moveCount"], 58);
    EXPECT_EQ(state.body["result"]["reason"], "boxes");
    const int b1 = state.body["boxes"][0], b2 = state.body["boxes"][1];
    EXPECT_EQ(b1 + b2, 24);
    const int winner = state.body["result"]["winner"];
    const int seed = state.body["seed"];
    // More boxes win. At 12 to 12 the seed decides: an even seed gives the match to seat 1, an odd
    // one to seat 2.
    EXPECT_EQ(winner, b1 != b2 ? (b1 > b2 ? 1 : 2) : (seed % 2 == 0 ? 1 : 2));

    // The last move sent again (its answer was lost): answered, and nothing counted twice.
    const auto& last = state.body["moves"][57];
    // Index 57 holds move 58, because the list counts from zero and the moves from one.
    EXPECT_EQ(player(last["seat"]).move(code_, 58, last["line"]).code(), "0");
    FriendAnswer won = player(winner).record();
    FriendAnswer lost = player(winner == 1 ? 2 : 1).record();
    // The whole body is compared, so a second count from the repeated move would show here as
    // played 2.
    EXPECT_EQ(won.body, (nlohmann::json{{"error_code", "0"}, {"played", 1}, {"won", 1}, {"lost", 0}}));
    EXPECT_EQ(lost.body, (nlohmann::json{{"error_code", "0"}, {"played", 1}, {"won", 0}, {"lost", 1}}));
    EXPECT_EQ(omid_.record().body["played"], 0);
    // Nothing more is played in it.
    EXPECT_EQ(player(state.body["turn"]).move(code_, 59, 0).code(), "6004");
}

TEST_F(FriendMatchesTest, MovesThatAreNotTheCallersToMakeAreRefusedAndChangeNothing) {
    FriendAnswer state = startMatch();
    const int turn = state.body["turn"];
    FriendTestClient& mover = player(turn);
    FriendTestClient& other = player(turn == 1 ? 2 : 1);
    ASSERT_EQ(mover.move(code_, 1, 0).code(), "0");  // the other seat's turn now
    // The phone of the player to move with a token that is not theirs: knowing the number must not
    // be enough to move.
    FriendTestClient wrongToken(port_, other.phone(), "not-the-token");
    FriendTestClient stranger(port_, "09129999999");

    struct Refusal {
        const char* what;
        FriendAnswer answer;
        int status;
        const char* code;
    };
    const Refusal refusals[] = {
        {"a move for the other seat (out of turn)", mover.move(code_, 2, 1), 409, "6001"},
        {"a line already drawn", other.move(code_, 2, 0), 409, "6002"},
        {"a line past the board", other.move(code_, 2, 58), 409, "6002"},
        {"a stale move number", other.move(code_, 1, 1), 409, "6003"},
        {"a move number ahead", other.move(code_, 3, 1), 409, "6003"},
        {"the right seat with a wrong token", wrongToken.move(code_, 2, 1), 403, "1001"},
        {"a number with no account", stranger.move(code_, 2, 1), 403, "1001"},
        {"a third account", omid_.move(code_, 2, 1), 403, "6005"},
        {"a third account joining", omid_.join(code_), 403, "6005"},
        {"a third account polling", omid_.wait(code_, 0), 403, "6005"},
        {"a room that does not exist", other.move("ZZZZZZ", 2, 1), 404, "6004"},
        {"a field the request does not take",
         other.send("move", {{"room", code_}, {"n", "2"}, {"line", "1"}, {"seat", "1"}}), 400, "1000"},
        {"a move without its line", other.send("move", {{"room", code_}, {"n", "2"}}), 400, "1000"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(r.answer.status, r.status) << r.what;
        EXPECT_EQ(r.answer.code(), r.code) << r.what;
    }
    // Still one move and the same turn: no refused request has left a trace.
    FriendAnswer now = other.wait(code_, 0);
    EXPECT_EQ(now.body["moveCount"], 1);
    EXPECT_EQ(now.body["turn"], turn == 1 ? 2 : 1);
}

// A game that never got the answer to its move may send it again. The server knows the repeat by
// its number and line together.
TEST_F(FriendMatchesTest, AMoveSentTwiceIsAppliedOnce) {
    FriendAnswer state = startMatch();
    FriendTestClient& mover = player(state.body["turn"]);
    ASSERT_EQ(mover.move(code_, 1, 12).code(), "0");
    FriendAnswer again = mover.move(code_, 1, 12);
    EXPECT_EQ(again.code(), "0");
    EXPECT_EQ(again.body["moveCount"], 1);
    EXPECT_EQ(mover.move(code_, 1, 13).code(), "6003");  // the same number with another line is no repeat
}

TEST_F(FriendMatchesTest, ATurnThatRunsOutDrawsAFreeLineOnTheServerAndPassesTheTurn) {
    FriendAnswer state = startMatch();
    const int turn = state.body["turn"];
    // The waiting opponent, who sends no move, must hear of the line the server drew.
    auto poll = waitInBackground(player(turn == 1 ? 2 : 1), 0, state.body["version"]);
    // 1 ms before the end of the turn nothing may be drawn yet.
    advance(4999);
    EXPECT_EQ(ali_.wait(code_, 0).body["moveCount"], 0);
    advance(1);
    FriendAnswer got = poll.get();
    ASSERT_EQ(got.body["moveCount"], 1);
    EXPECT_EQ(got.body["moves"][0]["timedOut"], true);
    EXPECT_EQ(got.body["moves"][0]["seat"], turn);
    const int line = got.body["moves"][0]["line"];
    // The server picks the line, so the test checks only that it lies on the board.
    EXPECT_GE(line, 0);
    EXPECT_LT(line, 58);
    EXPECT_EQ(got.body["turn"], turn == 1 ? 2 : 1);  // no box closes on an empty board
    // The next turn starts with its full 5 s.
    EXPECT_EQ(got.body["turnMillisLeft"], 5000);
    // The player who was too late cannot draw it any more.
    EXPECT_EQ(player(turn).move(code_, 1, line == 0 ? 1 : 0).code(), "6003");
}

TEST_F(FriendMatchesTest, APlayerWhoDropsAndComesBackWithinTenSecondsGetsTheMissedMoves) {
    FriendAnswer state = startMatch();
    // Sara's game goes away; Ali keeps polling; three turns run out meanwhile.
    auto poll = waitInBackground(ali_, 0, 1000);
    // Ali's poll names version 1000, far beyond this short match, so ordinary moves do not answer
    // it and he counts as present. The timer runs at 3, 6 and 9 s, and the 5 s turn is found over
    // at the second of these.
    for (int i = 0; i < 3; ++i)
        advance(3000);
    EXPECT_EQ(sara_.wait(code_, 0).body["status"], "playing");  // 9 s away: back in time
    // Asking for what comes after move 1 lists nothing, though the count still says 1.
    FriendAnswer back = sara_.wait(code_, 1);
    EXPECT_EQ(back.body["moveCount"], 1);
    ASSERT_EQ(back.moves().size(), 0u);
    // Asking from 0 lists the one move made while Sara was gone, which is how a returning game
    // catches up.
    FriendAnswer all = sara_.wait(code_, 0);
    ASSERT_EQ(all.moves().size(), 1u);
    EXPECT_EQ(all.moves()[0].first, 1);
    // Her poll alone brings her seat back to zero time away.
    EXPECT_EQ(all.body["awayMillis"][1], 0);
    // This is the length of a poll's hold, so Ali's parked poll is over and get does not block.
    advance(20000);
    poll.get();
}

TEST_F(FriendMatchesTest, ASeatAwayForTenSecondsLosesTheMatchAndIsCountedSo) {
    startMatch();
    // Version 1000 lies ahead of the match, so the line drawn for a turn that ran out does not
    // answer this poll. It stays parked until the match ends.
    auto poll = waitInBackground(ali_, 0, 1000);
    advance(9999);
    // With no version given the request is answered at once, and it leaves the parked poll alone.
    FriendAnswer before = ali_.send("wait", {{"room", code_}, {"after", "0"}});
    EXPECT_EQ(before.body["status"], "playing");
    // The list is in seat order. A parked poll keeps Ali at 0, while Sara has not been heard of
    // since her ready.
    EXPECT_EQ(before.body["awayMillis"][0], 0);
    EXPECT_EQ(before.body["awayMillis"][1], 9999);
    // Sara's seat reaches 10000 ms and loses.
    advance(1);
    FriendAnswer after = poll.get();
    EXPECT_EQ(after.body["status"], "finished");
    EXPECT_EQ(after.body["result"]["reason"], "away");
    EXPECT_EQ(after.body["result"]["winner"], 1);
    EXPECT_EQ(ali_.record().body["won"], 1);
    EXPECT_EQ(sara_.record().body["lost"], 1);
}

TEST_F(FriendMatchesTest, BothSeatsAwayAbandonTheMatchWithNothingCounted) {
    startMatch();
    // Neither player has a poll parked, so both seats reach 10 s at the same tick and neither can
    // be the winner.
    advance(10000);
    // Ali's poll comes after the tick and cannot revive the match.
    FriendAnswer state = ali_.wait(code_, 0);
    EXPECT_EQ(state.body["status"], "abandoned");
    EXPECT_EQ(state.body["result"]["reason"], "abandoned");
    // Winner 0 stands for no seat.
    EXPECT_EQ(state.body["result"]["winner"], 0);
    EXPECT_EQ(ali_.record().body["played"], 0);
    EXPECT_EQ(sara_.record().body["played"], 0);
}

TEST_F(FriendMatchesTest, LeavingResignsAPlayingMatchAndClosesAWaitingRoom) {
    startMatch();
    FriendAnswer resigned = sara_.leave(code_);
    EXPECT_EQ(resigned.body["status"], "finished");
    EXPECT_EQ(resigned.body["result"]["reason"], "resign");
    // Sara holds seat 2, so her leaving gives the match to seat 1.
    EXPECT_EQ(resigned.body["result"]["winner"], 1);
    EXPECT_EQ(sara_.record().body["lost"], 1);

    // The second room has no opponent yet, so leaving it closes it without a winner.
    const std::string waiting = ali_.create().body["room"];
    EXPECT_EQ(ali_.leave(waiting).body["status"], "closed");
    EXPECT_EQ(sara_.join(waiting).code(), "6004");
}

TEST_F(FriendMatchesTest, ARoomNobodyJoinsExpiresAfterTenMinutesAndIsForgottenTenMinutesLater) {
    const std::string code = ali_.create().body["room"];
    // 1 ms short of the limit the room must still be open.
    advance(FriendRoom::kUnusedMillis - 1);
    EXPECT_EQ(ali_.wait(code, 0).body["status"], "waiting");
    advance(1);
    // The creator can still read that the room expired, while a friend who types its code is told
    // there is none.
    EXPECT_EQ(ali_.wait(code, 0).body["status"], "expired");
    EXPECT_EQ(sara_.join(code).code(), "6004");
    // After a second period of the same length even the creator no longer finds it.
    advance(FriendRoom::kUnusedMillis);
    EXPECT_EQ(ali_.wait(code, 0).code(), "6004");
}

TEST_F(FriendMatchesTest, AServerWithAnSqliteFileForgetsItsRoomsWhenItRestartsAndCountsNothing) {
    FriendAnswer state = startMatch();
    ASSERT_EQ(player(state.body["turn"]).move(code_, 1, 0).code(), "0");
    // The accounts are in the storage and survive, but the rooms lived in the old server.
    start(FriendLimits::unbounded());
    EXPECT_EQ(ali_.wait(code_, 0).code(), "6004");
    EXPECT_EQ(sara_.move(code_, 2, 1).code(), "6004");
    // The interrupted match counts for neither player.
    EXPECT_EQ(ali_.record().body["played"], 0);
    EXPECT_EQ(sara_.record().body["played"], 0);
}

TEST_F(FriendMatchesTest, GuessingCodesAndMakingRoomsStopAtTheirBounds) {
    // The default limits replace the unbounded ones of SetUp, as this test is about them.
    start(FriendLimits{});
    int refusedAt = 0;
    for (int i = 1; i <= 12 && !refusedAt; ++i) {
        // Each guess is another code with no room behind it. 6004 means the guess was looked up,
        // 6006 that it was refused unseen.
        if (omid_.join("ZZZZZ" + std::string(1, kRoomCodeAlphabet[i])).code() == "6006")
            refusedAt = i;
    }
    EXPECT_EQ(refusedAt, 11);  // ten guesses at once, then one every 30 s
    // 30 s give back exactly one guess: the next is looked up, the one after it refused again.
    clock_.advanceMillis(30000);
    EXPECT_EQ(omid_.join("ZZZZZZ").code(), "6004");
    EXPECT_EQ(omid_.join("ZZZZZZ").code(), "6006");

    int made = 0;
    // The bound of 12 ends the loop even if the server refused nothing.
    while (made < 12 && ali_.create().code() == "0")
        ++made;
    EXPECT_EQ(made, 10);
}

TEST_F(FriendMatchesTest, RoomsMadeFromOneAddressBehindTheProxyAreBoundedWhateverTheAccount) {
    FriendLimits limits = FriendLimits::unbounded();
    // Two rooms at once from one address, then one more every 10 s.
    limits.roomsPerAddress = {10000, 2};
    start(limits, 4, "X-Forwarded-For");
    // Three accounts, one forwarded address: the server must count them together.
    for (FriendTestClient* player : {&ali_, &sara_, &omid_})
        player->forwardedFor("198.51.100.7");
    EXPECT_EQ(ali_.create().code(), "0");
    EXPECT_EQ(sara_.create().code(), "0");
    // Omid has made no room yet. He is refused because Ali and Sara used up the address's two.
    EXPECT_EQ(omid_.create().code(), "6006");
    omid_.forwardedFor("198.51.100.8");  // another household
    EXPECT_EQ(omid_.create().code(), "0");
    // One period returns one room to the first address.
    clock_.advanceMillis(10000);
    EXPECT_EQ(ali_.create().code(), "0");
}

TEST_F(FriendMatchesTest, AnAccountsRequestsAreBoundedPerSecond) {
    FriendLimits limits = FriendLimits::unbounded();
    // Twenty requests at once, then one more every 50 ms.
    limits.requests = {50, 20};
    start(limits);
    int answered = 0;
    while (answered < 25 && ali_.record().code() == "0")
        ++answered;
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(ali_.record().status, 429);
    // 100 ms return two requests, and one is used here.
    clock_.advanceMillis(100);
    EXPECT_EQ(ali_.record().code(), "0");
}

// One slash at the end is ignored, but a name must otherwise match whole: "recordx" is not taken
// for "record".
TEST_F(FriendMatchesTest, ARequestNameTakesATrailingSlashAndAnUnknownNameIsNotFound) {
    EXPECT_EQ(ali_.send("record/", {}).code(), "0");
    EXPECT_EQ(ali_.send("recordx", {}).status, 404);
    EXPECT_EQ(ali_.send("", {}).status, 404);
}

TEST_F(FriendMatchesTest, ARequestOverTwoKilobytesIsRefused) {
    // The padding alone is 2100 bytes, so the request is over the limit whatever the other fields
    // add.
    FriendAnswer answer = ali_.send("record", {{"User-Agent-Padding", std::string(2100, 'x')}});
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.code(), "1013");
}

TEST_F(FriendMatchesTest, HundredsOfParkedPollsHoldNoServingThread) {
    // With a single thread, one poll that held it would stop the server from answering at all.
    start(FriendLimits::unbounded(), 1);
    FriendAnswer state = startMatch();
    // Raw connections let one test thread keep 300 polls open. The client's own wait would block a
    // thread for each.
    std::vector<std::unique_ptr<testing::RawConnection>> polls;
    // The form is written by hand as the game would send it. The version is the current one, so
    // the server parks the poll.
    const std::string body =
        testing::encodeForm({{"User-Agent", "t"},
                             {"phoneNumber", sara_.phone()},
                             {"token", "token-of-" + sara_.phone()},
                             {"room", code_},
                             {"after", "0"},
                             {"version", std::to_string(state.body["version"].get<int>())}});
    const std::string request =
        "POST /Palendra/api/v2/friend/wait HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    for (int i = 0; i < 300; ++i) {
        polls.push_back(std::make_unique<testing::RawConnection>(port_));
        ASSERT_TRUE(polls.back()->send(request));
    }
    // The move must not be sent before all polls are parked, or a late one would be answered
    // without ever waiting.
    ASSERT_TRUE(testing::eventually([&] { return server_->friends().parkedPolls() == 300; }));
    // The one serving thread still answers the move, and the move answers every poll.
    ASSERT_EQ(player(state.body["turn"]).move(code_, 1, 3).code(), "0");
    // Move 1 is the only one made, so each poll must report a count of 1.
    for (auto& poll : polls) {
        std::string answer = poll->readAnswer();
        ASSERT_EQ(testing::statusOf(answer), 200);
        EXPECT_NE(answer.find("\"moveCount\":1"), std::string::npos);
    }
    EXPECT_EQ(server_->friends().parkedPolls(), 0u);
}

TEST_F(FriendMatchesTest, APollWhoseClientLeftIsForgotten) {
    FriendAnswer state = startMatch();
    {
        // The connection lives only in this block, and its end closes the socket as a game that is
        // gone would.
        testing::RawConnection poll(port_);
        const std::string body = testing::encodeForm({{"User-Agent", "t"},
                                                      {"phoneNumber", ali_.phone()},
                                                      {"token", "token-of-" + ali_.phone()},
                                                      {"room", code_},
                                                      {"version", "1000"}});
        ASSERT_TRUE(
            poll.send("POST /Palendra/api/v2/friend/wait HTTP/1.1\r\nHost: x\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body));
        // The poll must be parked before the socket closes, or the test would not show that a
        // parked one is dropped.
        ASSERT_TRUE(testing::eventually([&] { return server_->friends().parkedPolls() == 1; }));
    }
    EXPECT_TRUE(testing::eventually([&] { return server_->friends().parkedPolls() == 0; }));
    advance(3000);
    // The clock stood still until the poll was dropped, so the seat has been away for exactly the
    // 3 s that followed. A poll still kept would have held it at 0.
    EXPECT_EQ(sara_.wait(code_, 0).body["awayMillis"][0], 3000);
}

// Three servers on one PostgreSQL database, each with its own connections and its own LISTEN, as three
// server programs have. Skipped without DC_TEST_PG_URL.
class FriendMatchesAcrossServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        under_ = testing::makeStorage("postgres");
        // The skip leaves SetUp at once and the test body is not run. TearDown still is, and finds
        // no servers to stop.
        if (!under_)
            GTEST_SKIP() << "DC_TEST_PG_URL names no PostgreSQL database";
        for (int i = 0; i < 3; ++i) {
            // The first server uses the storage under test itself, the other two open one of their
            // own on the same database.
            if (i > 0)
                extra_.push_back(under_->openAnother());
            // The room store needs the PostgreSQL class. A cast of a reference throws if the
            // storage is of another kind.
            auto& storage = dynamic_cast<PostgresStorage&>(i == 0 ? under_->storage() : *extra_.back());
            rooms_.push_back(std::make_unique<PostgresFriendRoomStore>(storage));
            ServerLimits limits;
            limits.friends = FriendLimits::unbounded();
            servers_.push_back(std::make_unique<AccountServer>(
                storage, clock_, limits, [](const std::string&) {}, rooms_.back().get()));
            ports_.push_back(servers_.back()->bind("127.0.0.1", 0));
            ASSERT_GT(ports_.back(), 0);
            servers_.back()->start();
        }
        // The two players start on different servers, so their match has to pass through the
        // database.
        ali_.usePort(ports_[0]);
        sara_.usePort(ports_[1]);
        ASSERT_TRUE(ali_.registerAs("Ali"));
        ASSERT_TRUE(sara_.registerAs("Sara"));
    }
    void TearDown() override {
        for (auto& server : servers_)
            server->stop();
    }
    FriendTestClient& player(int seat) { return seat == 1 ? ali_ : sara_; }
    // Every server's timer at once, after the clock moved.
    void advance(int64_t millis) {
        // The timers run at the same time on purpose, so that the servers compete for the same
        // expired turn. The HTTP fronts are not woken here, so polls in these tests end by a
        // change in the room.
        clock_.advanceMillis(millis);
        std::vector<std::thread> ticks;
        for (auto& server : servers_)
            ticks.emplace_back([&server] { server->friends().tick(); });
        // All ticks are over before a test reads the state.
        for (auto& tick : ticks)
            tick.join();
    }

    ManualClock clock_{testing::kMonday + 12 * 3600};
    std::unique_ptr<testing::StorageUnderTest> under_;
    std::vector<std::unique_ptr<Storage>> extra_;
    // Declared before the servers, which hold plain pointers to these stores, so the stores are
    // destroyed last.
    std::vector<std::unique_ptr<PostgresFriendRoomStore>> rooms_;
    std::vector<std::unique_ptr<AccountServer>> servers_;
    std::vector<int> ports_;
    FriendTestClient ali_{0, "09120000001"};
    FriendTestClient sara_{0, "09120000002"};
};

TEST_F(FriendMatchesAcrossServersTest, TwoPlayersOnDifferentServersPlayOneMatchToTheEnd) {
    const std::string code = ali_.create().body["room"];
    FriendAnswer state = sara_.join(code);
    // Readiness said on one server is kept in the room's row that the others read.
    ali_.usePort(ports_[0]);
    sara_.usePort(ports_[1]);
    EXPECT_EQ(ali_.ready(code).body["begun"], false);
    // Asked of the second server, though Ali said ready on the first.
    EXPECT_EQ(sara_.wait(code, 0).body["ready"], (nlohmann::json{true, false}));
    state = sara_.ready(code);
    EXPECT_EQ(state.body["begun"], true);
    ASSERT_EQ(state.body["status"], "playing");

    // A poll parked on the second server is answered by a move made on the first.
    const int turn = state.body["turn"];
    FriendTestClient& mover = player(turn);
    FriendTestClient& other = player(turn == 1 ? 2 : 1);
    // Either seat may start, so the ports are set by role: the mover on the first server, the
    // waiting player on the second.
    mover.usePort(ports_[0]);
    other.usePort(ports_[1]);
    auto poll = std::async(std::launch::async, [&] { return other.wait(code, 0, state.body["version"]); });
    // The move must find the poll parked, otherwise the poll could simply read the new state on
    // arrival.
    ASSERT_TRUE(testing::eventually([&] { return servers_[1]->http().parkedRequests() == 1; }));
    ASSERT_EQ(mover.move(code, 1, 5).code(), "0");
    FriendAnswer seen = poll.get();
    EXPECT_EQ(seen.moves(), (std::vector<std::pair<int, int>>{{1, 5}}));

    // A turn that runs out is drawn once, though all three servers' timers look at it together.
    advance(FriendMatchReferee::kTurnMillis);
    state = ali_.wait(code, 0);
    // One move by the player and one by the timers. Had each server drawn a line, the count would
    // be 4.
    ASSERT_EQ(state.body["moveCount"], 2);
    EXPECT_EQ(state.body["moves"][1]["timedOut"], true);

    // The rest, each request to the next server in turn.
    int next = 0;
    while (state.body["status"] == "playing") {
        std::set<int> drawn;
        for (auto [n, line] : state.moves())
            drawn.insert(line);
        int line = 0;
        while (drawn.count(line))
            ++line;
        FriendTestClient& now = player(state.body["turn"]);
        // The counter moves on with each request: a move goes to server 0, the poll after it to 1,
        // the next move to 2. So each state is read from another server than the one that took the
        // move.
        now.usePort(ports_[next++ % 3]);
        ASSERT_EQ(now.move(code, state.body["moveCount"].get<int>() + 1, line).code(), "0");
        now.usePort(ports_[next++ % 3]);
        state = now.wait(code, 0);
    }
    EXPECT_EQ(state.body["status"], "finished");
    // The line drawn by the timer counts among the 58.
    EXPECT_EQ(state.body["moveCount"], 58);
    const int winner = state.body["result"]["winner"];
    EXPECT_EQ(player(winner).record().body["won"], 1);
    EXPECT_EQ(player(winner == 1 ? 2 : 1).record().body["lost"], 1);
    EXPECT_EQ(ali_.record().body["played"], 1);
}

TEST_F(FriendMatchesAcrossServersTest, AServerThatRestartsLosesNoMatch) {
    const std::string code = ali_.create().body["room"];
    FriendAnswer state = sara_.join(code);
    ali_.ready(code);
    state = sara_.ready(code);
    FriendTestClient& mover = player(state.body["turn"]);
    mover.usePort(ports_[0]);
    ASSERT_EQ(mover.move(code, 1, 9).code(), "0");
    // The server goes before its room store, because it holds a plain pointer to it. Only then can
    // the store be replaced.
    servers_[0]->stop();
    servers_[0].reset();
    rooms_[0] = std::make_unique<PostgresFriendRoomStore>(dynamic_cast<PostgresStorage&>(under_->storage()));
    ServerLimits limits;
    limits.friends = FriendLimits::unbounded();
    servers_[0] = std::make_unique<AccountServer>(
        under_->storage(), clock_, limits, [](const std::string&) {}, rooms_[0].get());
    // The new server gets a new port, so Ali has to be pointed at it again.
    ports_[0] = servers_[0]->bind("127.0.0.1", 0);
    servers_[0]->start();
    ali_.usePort(ports_[0]);
    FriendAnswer after = ali_.wait(code, 0);
    EXPECT_EQ(after.body["status"], "playing");
    // Move 1 was made before the restart and is read back from the database.
    EXPECT_EQ(after.moves(), (std::vector<std::pair<int, int>>{{1, 9}}));
}

TEST_F(FriendMatchesAcrossServersTest, AServerWhoseListeningConnectionIsCutListensAgain) {
    std::vector<int> before;
    for (auto& rooms : rooms_) {
        // The backend's number is 0 until the store listens, so the test waits before noting which
        // one to cut.
        ASSERT_TRUE(testing::eventually([&] { return rooms->listeningBackend() != 0; }));
        before.push_back(rooms->listeningBackend());
    }
    // A connection of the test's own, which stays usable while the listening ones are ended.
    PGconn* admin = PQconnectdb(std::getenv("DC_TEST_PG_URL"));
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
    for (int pid : before)
        PQclear(PQexec(admin, ("SELECT pg_terminate_backend(" + std::to_string(pid) + ")").c_str()));
    PQfinish(admin);
    for (size_t i = 0; i < rooms_.size(); ++i) {
        ASSERT_TRUE(testing::eventually([&] {
            const int now = rooms_[i]->listeningBackend();
            // A number that is neither 0 nor the old one means a new connection is listening.
            return now != 0 && now != before[i];
        }));
    }

    const std::string code = ali_.create().body["room"];
    FriendAnswer state = sara_.join(code);
    ali_.ready(code);
    state = sara_.ready(code);
    FriendTestClient& mover = player(state.body["turn"]);
    FriendTestClient& other = player(state.body["turn"] == 1 ? 2 : 1);
    mover.usePort(ports_[0]);
    other.usePort(ports_[1]);
    // Parked on the second server while the move goes to the first: the poll hears of it only if
    // the second server is listening again.
    auto poll = std::async(std::launch::async, [&] { return other.wait(code, 0, state.body["version"]); });
    ASSERT_TRUE(testing::eventually([&] { return servers_[1]->http().parkedRequests() == 1; }));
    ASSERT_EQ(mover.move(code, 1, 4).code(), "0");
    EXPECT_EQ(poll.get().moves(), (std::vector<std::pair<int, int>>{{1, 4}}));
}

TEST_F(FriendMatchesAcrossServersTest, ASeatWhosePollIsParkedOnAnotherServerIsNotAway) {
    const std::string code = ali_.create().body["room"];
    FriendAnswer state = sara_.join(code);
    ali_.ready(code);
    state = sara_.ready(code);
    // The third server has taken no part in the match so far, so the others know of Ali's presence
    // only through the database.
    ali_.usePort(ports_[2]);
    // Version 1000 keeps the poll parked through the lines the timers draw, until the match is
    // over.
    auto poll = std::async(std::launch::async, [&] { return ali_.wait(code, 0, 1000); });
    ASSERT_TRUE(testing::eventually([&] { return servers_[2]->http().parkedRequests() == 1; }));
    // Steps of 1 s let the servers tell each other in between that Ali is still there. Sara
    // reaches 10 s at the tenth step, and the eleventh is margin.
    for (int i = 0; i < 11; ++i)
        advance(1000);
    FriendAnswer ended = poll.get();
    EXPECT_EQ(ended.body["status"], "finished");
    EXPECT_EQ(ended.body["result"]["reason"], "away");
    // If Ali's poll on another server did not count, both seats would be away together and the
    // match abandoned with winner 0.
    EXPECT_EQ(ended.body["result"]["winner"], 1);
}

}  // namespace
}  // namespace dcserver
