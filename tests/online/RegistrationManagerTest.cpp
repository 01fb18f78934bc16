// RegistrationManager against real loopback servers: the reference account server for the game's
// requests and answers, scripted and silent servers for every way a request can fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AccountServer.h"
#include "LoopbackServers.h"
#include "SqliteStorage.h"
#include "TlsServer.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"
#include "ui/DialogManager.h"

namespace {

using dc::test::AccountServerOnLoopback;
using dc::test::HeadlessHarness;
using dc::test::ScriptedServer;
using dc::test::SilentServer;
using dc::test::TestDatabase;

// The component that starts the requests, as the game's callers do.
class Caller : public eng::Component {};

// What the callbacks of the requests received, in order.
struct Outcomes {
    // Each callback run adds one entry, so comparing a whole list also checks that a callback ran
    // exactly once and not merely at least once.
    std::vector<std::string> successes;
    std::vector<std::string> failures;
    SuccessDelegate onSuccess() {
        // The delegate keeps a pointer to this object, so the object must stay at its address
        // while a request runs. Assigning `{}` between requests empties the lists but leaves that
        // address valid.
        return [this](const std::string& text) { successes.push_back(text); };
    }
    FailDelegate onFail() {
        return [this](const std::string& code) { failures.push_back(code); };
    }
    bool any() const { return !successes.empty() || !failures.empty(); }
};

class RegistrationManagerTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the harness root already exists when
    // the manager is asked for and the nodes are added.
    RegistrationManagerTest() {
        eng::Log::setEchoToStderr(false);
        manager_ = &RegistrationManager::Get();
        caller_ = &harness_.root().createChild("Caller").addComponent<Caller>();
        // Tests can only watch the loading dialog if one is registered. The dialog holds a plain
        // pointer to this template node, which the harness tree owns, and the node starts inactive
        // so that the template itself is not on show.
        auto& loadingTemplate = harness_.root().createChild("LoadingTemplate");
        loadingTemplate.setActive(false);
        auto loading = std::make_unique<Dialog>();
        loading->Type = DialogTypes::loading;
        loading->Template = &loadingTemplate;
        DialogManager::Instance().AddDialog(std::move(loading));
    }

    bool loadingDialogOpen() const {
        // The static pointer is tested before use, so the answer is simply false while there is no
        // dialog manager.
        return DialogManager::instance && DialogManager::instance->getActiveDialog(DialogTypes::loading);
    }
    // Echoing is a setting of the whole process, so it is put back for the tests that follow.
    ~RegistrationManagerTest() override { eng::Log::setEchoToStderr(true); }

    RegistrationManager& manager() { return *manager_; }

    // Runs frames until a callback ran, letting the loopback server answer between frames.
    bool runUntilAnswered(double limitSeconds = 5.5) {
        // Returns false when the limit passes with no callback. The default of 5.5 lies just above
        // the five seconds after which the manager gives up, so a timed-out request still counts
        // as answered. Clear `outcomes_` before each new request: an old entry would end the wait
        // at once.
        return harness_.advanceUntil(
            [this] {
                if (outcomes_.any())
                    return true;
                // The limit counts frame time, while the answer comes over a real socket. Without
                // this wait the frames could use up the limit before any traffic had arrived.
                eng::HttpClient::shared().waitForActivity(100);
                return false;
            },
            limitSeconds);
    }

    // The fields are a list and not a map because names repeat and their order matters: each
    // "fields" entry is followed by its "values" entry. The routine is started on the caller
    // component, so its life is tied to that node.
    void update(std::vector<RequestFieldAndValue> fields, bool dialog = false) {
        caller_->startRoutine(manager().CallUpdateUserProfile(std::move(fields), outcomes_.onSuccess(),
                                                              outcomes_.onFail(), dialog));
    }
    // The empty first argument leaves the choice of account to the manager, which then asks for
    // the stored number.
    void readProfile() {
        caller_->startRoutine(manager().CallGetUserProfile({}, outcomes_.onSuccess(), outcomes_.onFail()));
    }
    // No dialog flag is passed here, yet this request does open the loading dialog, unlike
    // `readProfile`. Tests that need the dialog without an update use this one.
    void readBoard() {
        caller_->startRoutine(
            manager().CallGetUserProfilesForXPLeaderBoard({}, outcomes_.onSuccess(), outcomes_.onFail()));
    }
    // Empty until the manager has generated a number. Tests that expect a number in a request
    // therefore read it after the request has run.
    std::string storedNumber() { return database_.text("SELECT mobileNumber FROM UserProfile WHERE id = 1"); }

    // The order matters: members are destroyed in reverse, so the harness with its node tree goes
    // last, after the database and the outcomes.
    HeadlessHarness harness_;
    TestDatabase database_;
    // Neither pointer owns anything. The components belong to their nodes, and a test that
    // destroys such a node must not use the pointer afterwards.
    RegistrationManager* manager_ = nullptr;
    Caller* caller_ = nullptr;
    Outcomes outcomes_;
};

TEST_F(RegistrationManagerTest, NameSetOnTheServerIsReadBackWithTheProfile) {
    AccountServerOnLoopback server;
    manager().baseUrl = server.baseUrl();
    update({{"fields", "user_name"}, {"values", "Rostam"}});
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);

    outcomes_ = {};
    // This call needs no `startRoutine`: the manager runs the request itself. The success text is
    // still a whole JSON answer, from which the name has to be picked.
    manager().GetUserNameFromServer(outcomes_.onSuccess(), outcomes_.onFail());
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);
    // The name is sent as `user_name` but comes back under the key `userName`.
    EXPECT_EQ(nlohmann::json::parse(outcomes_.successes[0])["userName"], "Rostam");
}

TEST_F(RegistrationManagerTest, ScorePostsAddUpOnTheLeaderboard) {
    AccountServerOnLoopback server;
    manager().baseUrl = server.baseUrl();
    // The two posts are amounts to add, not totals: 20 and then 12 must give 32 on the board,
    // where replacing the score would give 12.
    for (const char* amount : {"20", "12"}) {
        outcomes_ = {};
        update({{"fields", "dbox_score"}, {"values", amount}});
        ASSERT_TRUE(runUntilAnswered());
        ASSERT_TRUE(outcomes_.failures.empty());
        server.advance(30);  // a match later
    }
    outcomes_ = {};
    readBoard();
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);
    auto rows = nlohmann::json::parse(outcomes_.successes[0]);
    // Both posts came from one account, so they must share a single row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["total_score"], 32);
}

TEST_F(RegistrationManagerTest, RefusedNameReachesTheFailureCallbackAsCode3000) {
    AccountServerOnLoopback server;
    manager().baseUrl = server.baseUrl();
    // The name is made of three spaces only, which the reference server refuses. The last argument
    // asks for the loading dialog.
    update({{"fields", "user_name"}, {"values", "   "}}, true);
    // No frame has run since the request was started, so the dialog has to open during the start
    // itself and not on the next update.
    EXPECT_TRUE(loadingDialogOpen());
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{"3000"});
    EXPECT_TRUE(outcomes_.successes.empty());
    EXPECT_FALSE(loadingDialogOpen());
}

TEST_F(RegistrationManagerTest, UpdateWithAnotherTokenFailsWithTheServersCode) {
    AccountServerOnLoopback server;
    manager().baseUrl = server.baseUrl();
    // The first update makes the server link this number with the current token. Only after that
    // can a different token for the same number be refused.
    update({{"fields", "dbox_score"}, {"values", "5"}});
    ASSERT_TRUE(runUntilAnswered());
    outcomes_ = {};
    manager().SetToken("not-the-token-that-registered");
    update({{"fields", "dbox_score"}, {"values", "5"}});
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{"1001"});
}

TEST_F(RegistrationManagerTest, UpdateSendsOneUserAgentAndTheFormInTheGamesOrder) {
    ScriptedServer server;
    server.answer(200, R"({"error_code":"0"})");
    manager().baseUrl = server.baseUrl();
    // The token holds `+` and `/` so that the test notices missing encoding: in a form body a bare
    // `+` would be read as a space.
    manager().SetToken("tok+en/1");
    // The first value holds the characters that have a meaning in a form (space, `&`, `=`, `+`,
    // `%`), the second holds letters outside ASCII. The same field name appears twice, so neither
    // pair may be merged or reordered.
    update(
        {{"fields", "user_name"}, {"values", "Ali Reza&x=1+%"}, {"fields", "user_name"}, {"values", "علی"}});
    ASSERT_TRUE(runUntilAnswered());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/Palendra/api/v2/updateUserProfile/");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].userAgents, std::vector<std::string>{"okhttp/3.10.0"});
    // Worked through: the space becomes %20, `&` %26, `=` %3D, `+` %2B and `%` %25. The three
    // Persian letters take two UTF-8 bytes each, which gives six escapes.
    const std::string expected =
        "User-Agent=okhttp%2F3.10.0&token=tok%2Ben%2F1&fields=user_name&values=Ali%20Reza%26x%3D1%2B%25"
        "&fields=user_name&values=%D8%B9%D9%84%DB%8C&phoneNumber=" +
        storedNumber() + "&requestId=";
    // Only the start can be compared as text, since the request id at the end is new for each
    // update. Its shape is checked separately: 32 lowercase hex digits.
    ASSERT_EQ(requests[0].body.substr(0, expected.size()), expected);
    const std::string id = requests[0].body.substr(expected.size());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

// The id lets the server apply an update once however often it arrives: each update has its own, and
// a caller that sends one update again passes the id it kept.
TEST_F(RegistrationManagerTest, EachUpdateCarriesARequestIdOfItsOwnAndACallersIdIsKept) {
    ScriptedServer server;
    manager().baseUrl = server.baseUrl();
    for (int i = 0; i < 2; ++i) {
        outcomes_ = {};
        update({{"fields", "dbox_score"}, {"values", "5"}});
        // Whether the update succeeds does not matter here; it only has to finish, so that the
        // server has recorded its body.
        ASSERT_TRUE(runUntilAnswered());
    }
    outcomes_ = {};
    // The caller's id travels as an ordinary field in the list, under the name the manager looks
    // for.
    update({{"fields", "dbox_score"}, {"values", "5"}, {RegistrationManager::kRequestIdField, "kept-1"}});
    ASSERT_TRUE(runUntilAnswered());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    auto idOf = [](const std::string& body) {
        // `&requestId=` is 11 characters long, so `at` points to the first character of the id.
        size_t at = body.find("&requestId=") + 11;
        // When the id is the last field, `find` returns `npos`. The length is then larger than the
        // rest of the body, and `substr` stops at the end.
        return body.substr(at, body.find('&', at) - at);
    };
    EXPECT_NE(idOf(requests[0].body), idOf(requests[1].body));
    EXPECT_EQ(idOf(requests[2].body), "kept-1");
    // The first and last occurrence are the same, so the name appears once: a caller's id replaces
    // the generated one and is not sent beside it.
    EXPECT_EQ(requests[2].body.find("requestId"), requests[2].body.rfind("requestId"));
}

// Against the reference server: the same update sent twice with its id counts once.
TEST_F(RegistrationManagerTest, AnUpdateSentTwiceWithItsIdCountsOnceOnTheServer) {
    AccountServerOnLoopback server;
    manager().baseUrl = server.baseUrl();
    for (int i = 0; i < 2; ++i) {
        outcomes_ = {};
        update(
            {{"fields", "dbox_score"}, {"values", "20"}, {RegistrationManager::kRequestIdField, "match-1"}});
        ASSERT_TRUE(runUntilAnswered());
        // The repeat must be reported as a success too. A caller that resends after a lost answer
        // would otherwise see an error for an update that did count.
        ASSERT_EQ(outcomes_.successes.size(), 1u) << i;
    }
    outcomes_ = {};
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);
    // Counting both sends would give 40.
    EXPECT_EQ(nlohmann::json::parse(outcomes_.successes[0])["dbox_score"], 20);
}

// An update's form carries the account's token: a redirect to another address (here another loopback
// port, 307 keeping the method and body) is not followed, and the update fails instead.
TEST_F(RegistrationManagerTest, AnUpdateIsNeverSentOnToTheAddressARedirectNames) {
    ScriptedServer server;
    ScriptedServer elsewhere;
    // The second server would answer with success, so following the redirect would show up as a
    // success callback as well as in its request list.
    elsewhere.answer(200, R"({"error_code":"0"})");
    manager().baseUrl = server.baseUrl();
    manager().SetToken("secret-token");
    // 307 and 308 tell a client to repeat the POST with its body, while clients commonly turn 301
    // and 302 into a GET. All four must end in failure.
    for (int status : {307, 308, 302, 301}) {
        outcomes_ = {};
        server.redirectTo(elsewhere.baseUrl() + "updateUserProfile/", status);
        update({{"fields", "dbox_score"}, {"values", "5"}});
        ASSERT_TRUE(runUntilAnswered()) << status;
        EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""}) << status;
        EXPECT_TRUE(outcomes_.successes.empty()) << status;
    }
    // Checked once after the loop, so it covers all four statuses. The count of four on the first
    // server shows that a refused redirect is not tried again.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_EQ(server.requests().size(), 4u);
}

// Reads carry no token and may still follow a redirect, also to another port.
TEST_F(RegistrationManagerTest, AReadFollowsARedirectToAnotherAddress) {
    ScriptedServer server;
    ScriptedServer elsewhere;
    elsewhere.answer(200, R"({"error_code":"0","userName":"moved"})");
    manager().baseUrl = server.baseUrl();
    server.redirectTo(elsewhere.baseUrl() + "getUserProfile");
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(outcomes_.successes[0])["userName"], "moved");
    EXPECT_EQ(elsewhere.requests().size(), 1u);
}

TEST_F(RegistrationManagerTest, ReadsUseTheExactPathsAndSendNoToken) {
    ScriptedServer server;
    // An empty array carries no error code and counts as a success, so this one answer serves both
    // kinds of read.
    server.answer(200, "[]");
    manager().baseUrl = server.baseUrl();
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    outcomes_ = {};
    readBoard();
    ASSERT_TRUE(runUntilAnswered());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // Comparing the whole target, query included, proves that no token is added to it; the empty
    // bodies checked below rule out the other place.
    EXPECT_EQ(requests[0].target,
              "/Palendra/api/v2/getUserProfile?phoneNumber=" + storedNumber() + "&weekly=true");
    EXPECT_EQ(requests[1].target,
              "/Palendra/api/v2/getUserProfiles?start=0&limit=30&order=total_score&weekly=true");
    for (const auto& r : requests) {
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(r.userAgents, std::vector<std::string>{"okhttp/3.10.0"});
    }
}

TEST_F(RegistrationManagerTest, OnlyAskedForRequestsOpenTheLoadingDialogAndTheFirstToEndClosesIt) {
    SilentServer silent;
    ScriptedServer server;
    server.answer(200, "{}");
    manager().baseUrl = server.baseUrl();
    // These two requests go to the server that answers, and neither asks for the dialog.
    readProfile();
    update({{"fields", "dbox_score"}, {"values", "1"}}, false);
    EXPECT_FALSE(loadingDialogOpen());

    // The address is changed while the first two requests are running. They keep the address they
    // were started with, and only the next request goes to the silent server.
    manager().baseUrl = silent.baseUrl();
    readBoard();  // never answered: keeps running
    EXPECT_TRUE(loadingDialogOpen());
    // `runUntilAnswered` would stop at the first callback, but this needs both. The limit of 3
    // stays under the five-second timeout, so the board request is still waiting when the loop
    // ends.
    ASSERT_TRUE(harness_.advanceUntil(
        [&] {
            eng::HttpClient::shared().waitForActivity(100);
            return outcomes_.successes.size() == 2;
        },
        3.0));
    // The request that opened the dialog is still running. The dialog has no count of its users,
    // so the end of another request was enough to close it.
    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_EQ(eng::HttpClient::shared().activeCount(), 1u);
}

struct AnswerCase {
    int status;
    std::string body;
    bool success;
    // Only compared when `success` is false.
    std::string failCode;
};

TEST_F(RegistrationManagerTest, ErrorCodeAndStatusDecideSuccessOrFailure) {
    ScriptedServer server;
    manager().baseUrl = server.baseUrl();
    // With status 200, a code of 0, "0" or "", or no code at all, is a success, even if the body
    // is not JSON. Any other code fails and arrives as text, so 3000 and "3000" look alike. The
    // other statuses fail whatever the body says, and pass on its code if it has one: the 404 with
    // code 0 reports "0".
    const AnswerCase cases[] = {
        {200, R"({"error_code":0})", true, ""},
        {200, R"({"error_code":"0"})", true, ""},
        {200, R"({"error_code":""})", true, ""},
        {200, R"({"userName":"x"})", true, ""},
        {200, R"([{"userName":"x"}])", true, ""},
        {200, "not json at all", true, ""},
        {200, R"({"error_code":3000})", false, "3000"},
        {200, R"({"error_code":"3000"})", false, "3000"},
        {200, R"({"error_code":"E17"})", false, "E17"},
        {500, R"({"error_code":"5000"})", false, "5000"},
        {500, "Internal Server Error", false, ""},
        {404, R"({"error_code":0})", false, "0"},
        {503, "", false, ""},
    };
    for (const auto& c : cases) {
        outcomes_ = {};
        server.answer(c.status, c.body);
        readProfile();
        ASSERT_TRUE(runUntilAnswered()) << c.body;
        if (c.success) {
            // The callback gets the body unchanged, also when it could not be parsed.
            EXPECT_EQ(outcomes_.successes, std::vector<std::string>{c.body}) << c.status << " " << c.body;
            EXPECT_TRUE(outcomes_.failures.empty()) << c.body;
        } else {
            EXPECT_EQ(outcomes_.failures, std::vector<std::string>{c.failCode}) << c.status << " " << c.body;
            EXPECT_TRUE(outcomes_.successes.empty()) << c.body;
        }
    }
}

TEST_F(RegistrationManagerTest, ServerThatNeverAnswersFailsAfterFiveSecondsOfFrames) {
    SilentServer server;
    manager().baseUrl = server.baseUrl();
    readBoard();
    EXPECT_TRUE(loadingDialogOpen());
    // After five seconds exactly the request must still be waiting. The two frames that follow
    // take it past the limit, which pins the timeout from both sides.
    harness_.advance(5.0);
    EXPECT_FALSE(outcomes_.any());
    harness_.advanceFrames(2);
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
    EXPECT_FALSE(loadingDialogOpen());
    // The transfer itself must be gone too; a timeout that only ran the callback would leave it
    // active in the shared client.
    EXPECT_EQ(eng::HttpClient::shared().activeCount(), 0u);
}

TEST_F(RegistrationManagerTest, RefusedConnectionFailsWithAnEmptyCode) {
    manager().baseUrl = dc::test::refusedBaseUrl();
    readBoard();
    // The limit of one second is well under the five-second timeout, so passing shows that the
    // refusal itself was reported.
    ASSERT_TRUE(runUntilAnswered(1.0));
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
    EXPECT_FALSE(loadingDialogOpen());
}

TEST_F(RegistrationManagerTest, AnswerLargerThanOneMebibyteFails) {
    ScriptedServer server;
    manager().baseUrl = server.baseUrl();
    // The brackets bring this to 1,048,578 bytes, two over the cap. Spaces are valid inside a JSON
    // array, so size is the only reason to fail.
    std::string big = "[" + std::string(1024 * 1024, ' ') + "]";
    server.answer(200, big);
    readBoard();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});

    outcomes_ = {};
    // One bracket, 1,048,574 spaces and one bracket make 1,048,576 bytes: the cap itself is still
    // allowed.
    server.answer(200, "[" + std::string(1024 * 1024 - 2, ' ') + "]");  // exactly the cap
    readBoard();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.successes.size(), 1u);
}

TEST_F(RegistrationManagerTest, AnswerWithoutALengthIsCutOffAtOneMebibyte) {
    ScriptedServer server;
    manager().baseUrl = server.baseUrl();
    // A chunked answer does not announce its length, so it cannot be turned down from its headers.
    // The bytes have to be counted as they arrive.
    server.answerChunked(200, "[" + std::string(2 * 1024 * 1024, ' ') + "]");
    readBoard();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
    EXPECT_TRUE(outcomes_.successes.empty());

    outcomes_ = {};
    server.answerChunked(200, "[" + std::string(1024 * 1024 - 2, ' ') + "]");  // exactly the cap
    readBoard();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.successes.size(), 1u);
}

TEST_F(RegistrationManagerTest, OnlyHttpAndHttpsAreSpoken) {
    for (const char* base : {"file:///etc/", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        outcomes_ = {};
        manager().baseUrl = base;
        readProfile();
        // One frame is enough because the request is refused on its scheme, before any server
        // could take part.
        harness_.advanceFrames(1);
        EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""}) << base;
        EXPECT_TRUE(outcomes_.successes.empty()) << base;
    }
}

TEST_F(RegistrationManagerTest, RedirectToAnotherProtocolIsNotFollowed) {
    ScriptedServer server;
    manager().baseUrl = server.baseUrl();
    server.redirectTo("file:///etc/hostname");
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
}

TEST_F(RegistrationManagerTest, HttpsRequestIsNeverRedirectedDownToHttp) {
    dc::test::UntrustedTlsServer tls(harness_.dataFolder());
    ScriptedServer plain;
    // A success body makes a followed redirect visible in the outcomes, not only in the request
    // list of the plain server.
    plain.answer(200, R"({"error_code":"0","userName":"downgraded"})");
    // The certificate setting lives in the client shared by the whole process. Resetting it in a
    // destructor also works when an ASSERT leaves the test early.
    struct TrustTheTestServer {
        explicit TrustTheTestServer(const std::string& file) { eng::HttpClient::shared().setCaFile(file); }
        ~TrustTheTestServer() { eng::HttpClient::shared().setCaFile(""); }
    } trust(tls.certificateFile());
    manager().baseUrl = tls.baseUrl();
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    ASSERT_EQ(outcomes_.successes.size(), 1u);  // trusted: the https server itself is reached

    outcomes_ = {};
    // The first read proved that the https server is reachable and accepted, so a failure from
    // here on can only come from the redirect.
    tls.redirectTo(plain.baseUrl() + "getUserProfile");
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(RegistrationManagerTest, HttpsServerWithAnUntrustedCertificateIsRefused) {
    dc::test::UntrustedTlsServer server(harness_.dataFolder());
    // The same kind of server as in the test above, but its certificate file is not given to the
    // client, so the connection must fail.
    manager().baseUrl = server.baseUrl();
    readProfile();
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes_.failures, std::vector<std::string>{""});
    EXPECT_TRUE(outcomes_.successes.empty());
}

TEST_F(RegistrationManagerTest, CallerDestroyedMidRequestGetsNoCallbackAndTheTransferEnds) {
    SilentServer server;
    manager().baseUrl = server.baseUrl();
    readProfile();
    // One second of frames gets the transfer going, which the count of one confirms before the
    // caller goes away.
    harness_.advance(1.0);
    EXPECT_EQ(eng::HttpClient::shared().activeCount(), 1u);
    caller_->node().destroy();
    // Six seconds is past the five-second timeout. A routine that had survived its node would have
    // reported a failure by now.
    harness_.advance(6.0);
    EXPECT_FALSE(outcomes_.any());
    EXPECT_EQ(eng::HttpClient::shared().activeCount(), 0u);
}

TEST_F(RegistrationManagerTest, CombinedCallbacksRunInTheOrderCombined) {
    ScriptedServer server;
    server.answer(200, R"({"error_code":"3000"})");
    manager().baseUrl = server.baseUrl();
    std::vector<std::string> calls;
    FailDelegate first = [&](const std::string& code) { calls.push_back("first " + code); };
    FailDelegate second = [&](const std::string& code) { calls.push_back("second " + code); };
    FailDelegate both = first + second;
    // The outcomes are added last because `runUntilAnswered` watches them; without this it would
    // wait for its full limit.
    both += outcomes_.onFail();
    // The success callback is left empty, which is allowed here because the scripted answer is an
    // error.
    caller_->startRoutine(manager().CallGetUserProfile({}, {}, both));
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3000", "second 3000"}));
}

TEST_F(RegistrationManagerTest, StoredNumberGetsALeadingZero) {
    struct Case {
        std::string stored, sent;
    };
    // Without a token the stored number would be given up and a new one generated, so the token
    // has to exist before the numbers below are written.
    manager().GrabMobileNumber();  // the account's token exists, so the stored number is kept
    for (const Case& c : {Case{"9123456789", "09123456789"}, Case{"09123456789", "09123456789"}}) {
        // The row is changed behind the manager's back, and the next call must see it: the number
        // is read from the database and not remembered. The ten-digit number gains a zero, the one
        // that already starts with zero stays as it is.
        database_.exec("UPDATE UserProfile SET mobileNumber = '" + c.stored + "' WHERE id = 1");
        EXPECT_EQ(manager().GrabMobileNumber(), c.sent);
    }
}

TEST_F(RegistrationManagerTest, DeviceWithoutANumberGetsAGeneratedAccountAndAPrivateTokenFile) {
    ASSERT_EQ(storedNumber(), "");
    std::string number = manager().GrabMobileNumber();
    EXPECT_EQ(number.size(), 16u);
    EXPECT_EQ(number[0], '0');
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
    // The generated number is stored with its leading zero, so later calls find it and return the
    // same account.
    EXPECT_EQ(storedNumber(), number);
    EXPECT_EQ(manager().GrabMobileNumber(), number);

    std::string path = eng::Paths::data(RegistrationManager::kTokenFile);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets only the owner read and write the file, which
    // matters because the token proves who owns the account.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::string token;
    std::getline(in, token);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(manager().GetToken(), token);
}

TEST_F(RegistrationManagerTest, NextRunKeepsTheAccountAndALostTokenMeansANewAccount) {
    std::string number = manager().GrabMobileNumber();
    std::string token = manager().GetToken();

    // Destroying the manager stands for ending the game: the next `Get()` builds a new one that
    // has only the database and the token file to go by. From here on `manager()` points to a
    // destroyed object, so the test asks `Get()` each time.
    manager().node().destroy();
    harness_.advanceFrames(1);
    EXPECT_EQ(RegistrationManager::Get().GrabMobileNumber(), number);
    EXPECT_EQ(RegistrationManager::Get().GetToken(), token);

    RegistrationManager::Get().node().destroy();
    harness_.advanceFrames(1);
    // The number is still in the database, but without its token the server would refuse updates
    // for it. The manager must therefore replace both and not pair the old number with a new
    // token.
    std::filesystem::remove(eng::Paths::data(RegistrationManager::kTokenFile));
    EXPECT_NE(RegistrationManager::Get().GrabMobileNumber(), number);
    EXPECT_NE(RegistrationManager::Get().GetToken(), token);
}

TEST_F(RegistrationManagerTest, TokenNeverReachesTheLog) {
    std::vector<std::string> lines;
    // The sink writes to a local list by reference, so it is removed again before the list goes
    // out of scope.
    int sink = eng::Log::addSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    // Debug lines are let through as well, since details of a request are most likely to be logged
    // there.
    eng::Log::setMinimumLevel(eng::LogLevel::Debug);
    ScriptedServer server;
    // A failing answer takes the path on which the manager has something to report.
    server.answer(500, "{}");
    manager().baseUrl = server.baseUrl();
    update({{"fields", "dbox_score"}, {"values", "1"}});
    ASSERT_TRUE(runUntilAnswered());
    eng::Log::removeSink(sink);
    eng::Log::setMinimumLevel(eng::LogLevel::Info);
    // Both checks keep the loop meaningful: searching for an empty token would match each line,
    // and an empty list of lines would pass without testing anything.
    ASSERT_FALSE(manager().GetToken().empty());
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line.find(manager().GetToken()), std::string::npos) << line;
}

}  // namespace

namespace {

TEST(RegistrationManagerAddress, TakesAHostOrTheApiRootAndRefusesEverythingElse) {
    struct Case {
        const char* address;
        // The empty string means that the address is refused.
        const char* root;
    } const cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/Palendra/api/v2/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/Palendra/api/v2/"},
        {"https://games.example:443/Palendra/api/v2/", "https://games.example:443/Palendra/api/v2/"},
        {"https://games.example/Palendra/api/v2", "https://games.example/Palendra/api/v2/"},
        {"ftp://127.0.0.1", ""},
        {"file:///etc/passwd", ""},
        {"127.0.0.1:8080", ""},
        {"http://", ""},
        {"http://host/other/path", ""},
        {"http://user@host", ""},
        {"http://host/?x=1", ""},
        {"http://host name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RegistrationManager::ApiRootFor(c.address), c.root);
    }
}

TEST(RegistrationManagerAddress, AChosenServerIsUsedByTheManagerOfTheRun) {
    dc::test::HeadlessHarness harness;
    // A refused address is reported by the return value, so a caller can tell the player or stop.
    EXPECT_FALSE(RegistrationManager::UseServer("gopher://old"));
    ASSERT_TRUE(RegistrationManager::UseServer("http://127.0.0.1:9"));
    // The server was chosen before this manager was first asked for, so the choice has to be kept
    // outside the manager and picked up by it.
    EXPECT_EQ(RegistrationManager::Get().baseUrl, "http://127.0.0.1:9/Palendra/api/v2/");
    ASSERT_TRUE(RegistrationManager::UseServer("http://127.0.0.1:8080"));
}

}  // namespace
