// FriendRoomClient against a loopback server whose answers each test scripts: moves handed on once,
// the long poll's `after`, a lost poll and a lost move answer, refusals, and the token kept out of
// the log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <mutex>
#include <thread>

#include "online/FriendRoomClient.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "support/LogCapture.h"

namespace {

// One constant serves as the client's credential, as the value expected in each poll's form, and
// as the string searched for in the log, so the three can't drift apart.
constexpr const char* kToken = "ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12ab12";

// One request as the server received it, with its body already decoded, so a test can check the
// fields long after the answer has gone out.
struct Seen {
    std::string path;
    httplib::Params form;
};

// Answers each request with the next scripted answer for its path (the last one again when they run
// out); 0 as status closes the connection without an answer.
class RoomScript {
public:
    // The handler is in place and the port is bound before the listening thread starts. baseUrl()
    // is therefore valid as soon as the constructor returns, and a request sent before the thread
    // gets going waits in the socket's queue instead of being refused.
    RoomScript() {
        // Each connection is closed after one request, so no idle kept-alive connection holds a
        // server thread while the destructor stops and joins.
        server_.set_keep_alive_max_count(1);
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's own threads while the test thread calls script() and
            // seen(), so seen_ and answers_ are touched under this lock.
            std::lock_guard lock(mutex_);
            Seen seen{req.path, {}};
            // The decoded form is a multimap: find() gives a field's value, and count() tells a
            // field that was left out from one sent empty.
            httplib::detail::parse_query_text(req.body, seen.form);
            seen_.push_back(seen);
            auto& queue = answers_[req.path];
            // A path that no test scripted still leaves its request in seen_ and is answered 503,
            // which the client takes as a lost answer rather than a refusal.
            if (queue.empty()) {
                res.status = 503;
                return;
            }
            // This copies the pair. A reference would dangle once pop_front() below destroys the
            // front element, before the body is written.
            auto [status, body] = queue.front();
            // With {503, 200} scripted, the first request gets 503 and removes it; the second and
            // later ones get 200, because the last entry stays.
            if (queue.size() > 1)
                queue.pop_front();
            res.status = status;
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~RoomScript() {
        // httplib's stop() does nothing on a server that isn't running yet. A very short test
        // could get here before the thread starts listening, and join() would then wait for ever.
        while (!server_.is_running())
            std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    // Replaces whatever was left of the path's earlier script. It may be called while the server
    // is running.
    void script(const std::string& name, std::vector<std::pair<int, std::string>> answers) {
        std::lock_guard lock(mutex_);
        answers_["/api/friend/" + name] = std::deque(answers.begin(), answers.end());
    }
    // Returns copies in order of arrival, so the caller can index them while the handler goes on
    // adding requests on another thread.
    std::vector<Seen> seen(const std::string& name) {
        std::lock_guard lock(mutex_);
        std::vector<Seen> out;
        for (const Seen& s : seen_)
            if (s.path == "/api/friend/" + name)
                out.push_back(s);
        return out;
    }
    // Ends in /api/, so that the client's friend/<name> requests arrive under the paths script()
    // and seen() build.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::deque<std::pair<int, std::string>>> answers_;
    std::vector<Seen> seen_;
};

// Builds a room answer as seen from seat 1, so the default turn of 1 means it is the client's
// turn. `moves` is a ready JSON fragment of Mv() entries joined by commas. moveCount is given
// separately, which lets an answer claim 3 moves and list none.
std::string State(int version, const std::string& status, int moveCount, const std::string& moves,
                  int turn = 1) {
    return R"({"error_code":"0","room":"K7Q2XM","seat":1,"status":")" + status + R"(","version":)" +
           std::to_string(version) +
           R"(,"width":6,"height":4,"players":[{"seat":1,"userName":"Ann","flagPattern":"p1","flagColor":"c1"},)"
           R"({"seat":2,"userName":"Bob","flagPattern":"p2","flagColor":"c2"}],"first":1,"turn":)" +
           std::to_string(turn) + R"(,"turnMillisLeft":3800,"moveCount":)" + std::to_string(moveCount) +
           R"(,"moves":[)" + moves + R"(],"boxes":[0,0],"seed":1234567})";
}

std::string Mv(int n, int seat, int line, bool timedOut = false) {
    return R"({"n":)" + std::to_string(n) + R"(,"seat":)" + std::to_string(seat) + R"(,"line":)" +
           std::to_string(line) + R"(,"timedOut":)" + (timedOut ? "true" : "false") + "}";
}

// Joins a real client to the scripted server and records what its callbacks report, in order.
// Tests step time themselves with runUntil(), and compare the records with the requests the server
// saw.
class FriendRoomClientTest : public ::testing::Test {
protected:
    FriendRoomClientTest() {
        client.onMove = [this](const FriendMove& m) { moves.push_back(m); };
        client.onConnection = [this](bool c) { connection.push_back(c); };
        // A refusal becomes one string such as "move:6002", so a single comparison checks the
        // request, the code and the number of reports.
        client.onRefused = [this](FriendRoomClient::Request r, const std::string& code) {
            refusals.push_back(std::string(FriendRoomClient::NameOf(r)) + ":" + code);
        };
    }
    // Runs 1/60 s steps of virtual time, letting the server answer between them.
    template <class Done>
    bool runUntil(Done done, double seconds = 3) {
        // Three seconds are about 180 steps of 1/60 s. Network activity comes first in each step,
        // so an answer that has arrived can be handled by the Update() right after it.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            http.waitForActivity(20);
            client.Update(1.0 / 60, frame++);
            // Checked after the update, so at least one step runs even if the condition held
            // before the call. A condition that is always false simply lets the given time pass.
            if (done())
                return true;
        }
        return false;
    }

    // Order matters: the client's initializer reads server.baseUrl() and keeps using http, so both
    // stand above it. Destruction runs the other way, taking the client down before the server.
    RoomScript server;
    eng::HttpClient http;
    FriendRoomClient client{http, server.baseUrl(), {"0912345678901234", kToken}};
    std::vector<FriendMove> moves;
    std::vector<bool> connection;
    std::vector<std::string> refusals;
    // Runs on across calls of runUntil(), so the client isn't given the same frame number twice.
    uint64_t frame = 0;
};

TEST_F(FriendRoomClientTest, EveryMoveReachesTheGameOnceInOrderAndTheNextWaitSaysHowManyArrived) {
    server.script("create", {{200, State(1, "waiting", 0, "")}});
    // The answers repeat moves already seen and list them out of order; the last one ends the room.
    server.script(
        "wait", {{200, State(2, "playing", 2, Mv(2, 2, 30) + "," + Mv(1, 1, 12))},
                 {200, State(3, "playing", 3, Mv(1, 1, 12) + "," + Mv(2, 2, 30) + "," + Mv(3, 2, 31, true))},
                 {200, State(4, "finished", 3, "")}});
    client.Create();
    ASSERT_TRUE(runUntil([&] { return client.State().Ended(); }));
    // Six entries were listed over the answers, but they name three moves. A repeat handed on
    // would make this count larger.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], (FriendMove{1, 1, 12, false}));
    EXPECT_EQ(moves[1], (FriendMove{2, 2, 30, false}));
    EXPECT_EQ(moves[2], (FriendMove{3, 2, 31, true}));
    std::vector<Seen> waits = server.seen("wait");
    ASSERT_EQ(waits.size(), 3u);
    // After creation no move is known, hence 0. The first answer brings moves 1 and 2, so the next
    // poll says 2; the second adds move 3, so the last says 3.
    const std::vector<std::string> after = {"0", "2", "3"};
    for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i].form.find("after")->second, after[i]);
        EXPECT_EQ(waits[i].form.find("room")->second, "K7Q2XM");
        EXPECT_EQ(waits[i].form.find("token")->second, kToken);
        EXPECT_EQ(waits[i].form.find("phoneNumber")->second, "0912345678901234");
    }
    // The third poll names the version of the newest state received, which came with the second
    // wait answer.
    EXPECT_EQ(waits[2].form.find("version")->second, "3");
    EXPECT_FALSE(client.InRoom());
    EXPECT_EQ(client.RequestsInFlight(), 0u);  // no poll after the end
}

TEST_F(FriendRoomClientTest, ALostPollIsReportedAndAskedAgainWithTheMovesAlreadyApplied) {
    // The join answer already carries move 1, so polling starts from after=1 and not from 0.
    server.script("join", {{200, State(2, "playing", 1, Mv(1, 2, 5))}});
    server.script("wait", {{503, ""}, {200, State(3, "playing", 2, Mv(1, 2, 5) + "," + Mv(2, 1, 7))}});
    // Typed in lower case with a dash; the form checked below must hold the normalized code.
    ASSERT_TRUE(client.Join("k7q-2xm"));
    ASSERT_TRUE(runUntil([&] { return moves.size() == 2; }));
    EXPECT_EQ(server.seen("join")[0].form.find("room")->second, "K7Q2XM");
    // The first report is the loss: a connection that works from the start is not announced. The
    // answer to the repeated poll then brings the single true.
    EXPECT_EQ((std::vector<bool>{false, true}), connection);
    std::vector<Seen> waits = server.seen("wait");
    // At least two, because the last scripted answer repeats and another poll may have gone out
    // before the condition was checked.
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[0].form.find("after")->second, "1");
    EXPECT_EQ(waits[1].form.find("after")->second, "1");
    EXPECT_EQ(moves[1], (FriendMove{2, 1, 7, false}));
}

TEST_F(FriendRoomClientTest, AMoveWhoseAnswerIsLostIsSentAgainWithTheSameNumber) {
    server.script("create", {{200, State(2, "playing", 0, "", 1)}});
    // The polls keep offering version 2 with no moves, so the new move can only come from the
    // answer to "move".
    server.script("wait", {{200, State(2, "playing", 0, "", 1)}});
    server.script("move", {{503, ""}, {200, State(3, "playing", 1, Mv(1, 1, 9), 2)}});
    client.Create();
    ASSERT_TRUE(runUntil([&] { return client.State().Playing(); }));
    ASSERT_TRUE(client.Move(9));
    EXPECT_FALSE(client.Move(10));  // one line at a time
    ASSERT_TRUE(runUntil([&] { return !moves.empty(); }));
    std::vector<Seen> sent = server.seen("move");
    // The request answered 503 and its repeat. Both must carry the same n and line, so that the
    // repeat reads as the same move and not as a second one.
    ASSERT_EQ(sent.size(), 2u);
    for (const Seen& s : sent) {
        EXPECT_EQ(s.form.find("n")->second, "1");
        EXPECT_EQ(s.form.find("line")->second, "9");
    }
    EXPECT_EQ(moves, (std::vector<FriendMove>{{1, 1, 9, false}}));
    EXPECT_FALSE(client.MoveInFlight());
    EXPECT_FALSE(client.Move(11));  // the friend's turn now
}

TEST_F(FriendRoomClientTest, ARefusedMoveIsReportedWithItsCodeAndFreesTheNextLine) {
    server.script("create", {{200, State(2, "playing", 0, "", 1)}});
    server.script("wait", {{200, State(2, "playing", 0, "", 1)}});
    server.script("move", {{409, R"({"error_code":"6002"})"}});
    client.Create();
    ASSERT_TRUE(runUntil([&] { return client.State().Playing(); }));
    // Move() accepts 400, which shows that the client doesn't judge the line's range itself; the
    // server's refusal does.
    ASSERT_TRUE(client.Move(400));
    ASSERT_TRUE(runUntil([&] { return !refusals.empty(); }));
    // One entry exactly. Unlike a 503, a refusal with a code is final and the move is not sent
    // again.
    EXPECT_EQ(refusals, (std::vector<std::string>{"move:6002"}));
    EXPECT_FALSE(client.MoveInFlight());
    EXPECT_TRUE(connection.empty());  // a refusal is an answer: the connection stands
}

TEST_F(FriendRoomClientTest, CreateAndJoinCarryThePlayersFlagAndNoFlagIsSentWhenThereIsNone) {
    server.script("create", {{200, State(1, "waiting", 0, "")}});
    server.script("join", {{200, State(2, "playing", 0, "")}});
    server.script("wait", {{200, State(1, "waiting", 0, "")}});
    client.Create();
    ASSERT_TRUE(runUntil([&] { return !server.seen("create").empty(); }));
    // The field must be missing altogether; an empty value would still count as 1.
    EXPECT_EQ(server.seen("create")[0].form.count("flagPattern"), 0u);
    // The flag applies to requests made from here on. Its leading # also checks that the value
    // survives form encoding.
    client.SetFlag("Flag_09", "#BF4609FF");
    client.Create();
    ASSERT_TRUE(runUntil([&] { return server.seen("create").size() == 2; }));
    ASSERT_TRUE(client.Join("K7Q2XM"));
    ASSERT_TRUE(runUntil([&] { return !server.seen("join").empty(); }));
    // Index 1 is the second creation, made after SetFlag(); index 0 is the one without a flag.
    for (const Seen& s : {server.seen("create")[1], server.seen("join")[0]}) {
        EXPECT_EQ(s.form.find("flagPattern")->second, "Flag_09");
        EXPECT_EQ(s.form.find("flagColor")->second, "#BF4609FF");
    }
}

TEST_F(FriendRoomClientTest, ReadyIsSaidOnceAgainAfterALostAnswerAndNoLineGoesBeforeTheFirstTurnBegins) {
    const std::string notBegun = State(2, "playing", 0, "", 1);
    // Drops the closing brace of the finished answer and adds one more field before closing it
    // again.
    const std::string waiting = notBegun.substr(0, notBegun.size() - 1) + R"(,"begun":false})";
    // Leaves "begun" out, and the wait for State().begun below succeeds only if a missing field
    // reads as true.
    const std::string begun = State(3, "playing", 0, "", 1);
    server.script("join", {{200, waiting}});
    server.script("wait", {{200, waiting}});
    server.script("ready", {{0, ""}, {200, begun}});
    client.Ready();  // no room yet: nothing to say
    ASSERT_TRUE(client.Join("K7Q2XM"));
    ASSERT_TRUE(runUntil([&] { return client.State().Playing(); }));
    EXPECT_FALSE(client.State().begun);
    // The room is playing and it is seat 1's turn, so the missing start is the one thing holding
    // the line back.
    EXPECT_FALSE(client.Move(3));
    client.Ready();
    // A second call while the first is unanswered must add no request; the count of two below
    // would otherwise be exceeded.
    client.Ready();
    ASSERT_TRUE(runUntil([&] { return client.State().begun; }));
    std::vector<Seen> said = server.seen("ready");
    ASSERT_EQ(said.size(), 2u);  // the lost one and its repeat
    EXPECT_EQ(said[1].form.find("room")->second, "K7Q2XM");
    client.Ready();
    // Half a second of steps gives an unwanted third request the time to show up.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(server.seen("ready").size(), 2u);
    EXPECT_TRUE(client.Move(3));
}

TEST_F(FriendRoomClientTest, ThePollAfterALostOneIsAnsweredAtOnceSoAQuietRoomShowsTheConnectionBack) {
    server.script("create", {{200, State(5, "waiting", 0, "")}});
    server.script("wait", {{503, ""}, {200, State(5, "waiting", 0, "")}});
    client.Create();
    // The version stays 5 throughout, so nothing in the room changes. The return of the connection
    // has to come from the repeated poll being answered.
    ASSERT_TRUE(runUntil([&] { return connection.size() == 2; }));
    EXPECT_EQ((std::vector<bool>{false, true}), connection);
    // A third poll is needed to see that version 0 is used just once after a loss and that the
    // client then goes back to 5.
    ASSERT_TRUE(runUntil([&] { return server.seen("wait").size() >= 3; }));
    std::vector<Seen> waits = server.seen("wait");
    EXPECT_EQ(waits[0].form.find("version")->second, "5");
    EXPECT_EQ(waits[1].form.find("version")->second, "0");  // anything the server has is newer
    EXPECT_EQ(waits[2].form.find("version")->second, "5");
}

// A room that has gone, a room the account is not in, or an account the server does not take: the poll
// ends and the room is over here, whatever the game was showing.
class FriendRoomClientEndingTest : public FriendRoomClientTest,
                                   public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(FriendRoomClientEndingTest, ARefusedPollEndsTheRoom) {
    const auto [status, code] = GetParam();
    server.script("join", {{200, State(2, "playing", 0, "")}});
    server.script("wait", {{status, std::string(R"({"error_code":")") + code + "\"}"}});
    client.Join("K7Q2XM");
    ASSERT_TRUE(runUntil([&] { return !refusals.empty(); }));
    EXPECT_EQ(refusals, (std::vector<std::string>{std::string("wait:") + code}));
    EXPECT_FALSE(client.InRoom());
    // The last state received said "playing", so the client itself must have marked the room as
    // over.
    EXPECT_TRUE(client.State().Ended());
    // Two more seconds would reveal a repeated poll, such as the one that follows a 503.
    runUntil([] { return false; }, 2);
    EXPECT_EQ(server.seen("wait").size(), 1u);
}

// Two cases share status 403 and differ in their code, so the reported refusal has to come from
// the body and not from the status.
INSTANTIATE_TEST_SUITE_P(Codes, FriendRoomClientEndingTest,
                         ::testing::Values(std::pair{404, "6004"}, std::pair{403, "6005"},
                                           std::pair{403, "1001"}));

TEST_F(FriendRoomClientTest, CodesThatCannotBeRoomCodesAreNotSent) {
    for (const char* typed : {"", "K7Q2X", "K7Q2XMM", "K7Q2X0", "K7Q2XI", "K7Q2X!"})
        EXPECT_FALSE(client.Join(typed)) << typed;
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(server.seen("join").empty());
    // Spaces and dashes are dropped wherever they stand, and letters are raised to capitals.
    EXPECT_EQ(NormalizeRoomCode(" k7 q2-xm "), "K7Q2XM");
}

TEST_F(FriendRoomClientTest, TheTokenNeverReachesTheLog) {
    // Starts capturing before the first request, so that creation is covered as well as the
    // failing polls.
    dc::test::LogCapture log;
    server.script("create", {{200, State(1, "waiting", 0, "")}});
    server.script("wait", {{503, ""}});
    client.Create();
    runUntil([&] { return server.seen("wait").size() >= 2; });
    // With nothing captured, the loop below would pass without having checked a line.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST(FriendRoomState, ReadsEveryFieldOfAFinishedRoom) {
    auto s = FriendRoomState::Parse(
        R"({"error_code":"0","room":"K7Q2XM","seat":2,"status":"finished","version":17,"width":6,"height":4,)"
        R"("players":[{"seat":1,"userName":"A","flagPattern":"x","flagColor":"y"}],"first":1,"turn":2,)"
        R"("turnMillisLeft":0,"moveCount":9,"moves":[],"boxes":[14,10],"seed":1234567,)"
        R"("result":{"winner":1,"reason":"boxes","boxes":[14,10]},"awayMillis":[0,4200]})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Ended());
    // The answer is for seat 2, which makes the other seat 1.
    EXPECT_EQ(s->OtherSeat(), 1);
    EXPECT_EQ(*s->seed, 1234567u);
    ASSERT_TRUE(s->result);
    EXPECT_EQ(s->result->winner, 1);
    // Boxes are listed by seat from index 0: 14 for the winner in seat 1 and 10 for seat 2,
    // together the 24 of a 6 by 4 board.
    EXPECT_EQ(s->result->boxes[1], 10);
    EXPECT_EQ(s->awayMillis[1], 4200);
    ASSERT_NE(s->PlayerOf(1), nullptr);
    // The players list names seat 1 alone, so asking for seat 2 gives null instead of an empty
    // player.
    EXPECT_EQ(s->PlayerOf(2), nullptr);
}

TEST(FriendRoomState, RefusesAnswersThatAreNoState) {
    // Covers text that isn't JSON, a wrong outer type, a missing status, and fields of a wrong
    // type or value. Each must give no state at all, not one that is partly filled.
    for (const char* body :
         {"", "[]", R"({"status":3})", R"({"room":"A"})", R"({"status":"playing","moves":{}})",
          R"({"status":"playing","moves":[{"n":"1","line":2}]})", R"({"status":"playing","width":0})",
          R"({"status":"playing","seed":"x"})"})
        EXPECT_FALSE(FriendRoomState::Parse(body)) << body;
}

}  // namespace
