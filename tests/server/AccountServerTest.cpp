// The account server's three requests over HTTP on loopback, with the clock set by the test.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "AccountServer.h"
#include "ServerTestSupport.h"

namespace dcserver {
namespace {

using nlohmann::json;
using testing::encodeForm;
using testing::kMonday;

using Form = std::vector<std::pair<std::string, std::string>>;

// Request paths are appended to this root with nothing in between, so a path passed to get() or
// postBody() carries no leading slash.
const std::string kRoot = AccountServer::kApiRoot;
const std::string kPhone = "09120000001";
const std::string kToken = "f00dfeedcafe0123456789abcdef0123";

// A storage whose database is broken: every call fails, an update's commit also with its outcome
// unknown when asked to.
class FailingStorage : public Storage {
public:
    // Switches only updateProfile between the two failures it can report. The other calls have a
    // single way to fail.
    bool commitUnknown = false;
    std::optional<AccountRecord> findAccount(const std::string&, int64_t) override {
        throw StorageError("down");
    }
    UpdateResult updateProfile(const std::string&, const std::string&, const ProfileChange&, int64_t,
                               int64_t) override {
        if (commitUnknown)
            throw CommitOutcomeUnknown("connection lost during COMMIT");
        throw StorageError("database or disk is full");
    }
    std::vector<LeaderboardRow> leaderboard(std::optional<int64_t>, int, int) override {
        throw StorageError("down");
    }
    bool tokenMatches(const std::string&, const std::string&) override { throw StorageError("down"); }
    void addFriendResult(const std::string&, const std::string&, const std::string&, int64_t) override {
        throw StorageError("down");
    }
    FriendRecord friendRecord(const std::string&) override { throw StorageError("down"); }
};

// What a test sees of one response. A request that got no HTTP answer leaves status at 0 and body
// null, so an expected 200 or 400 fails on the status instead of crashing.
struct Answer {
    int status = 0;
    json body;
    // Error codes are strings in the JSON, not numbers. A successful leaderboard is an array and
    // has no code, so this gives "" for it, as it does for a body that is not JSON.
    std::string code() const {
        return body.is_object() && body.contains("error_code") ? body["error_code"].get<std::string>() : "";
    }
};

class AccountServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The storage has to exist before startOn, which hands a reference to it to the server.
        under_ = testing::makeStorage("sqlite");
        startOn(under_->storage());
    }
    // Stopping comes first, while all members still exist: the server's log callback appends to
    // logged_, which is declared after server_ and therefore destroyed before it.
    void TearDown() override { server_->stop(); }

    // Replaces the running server, so a test can change the storage or the limits halfway.
    // Accounts survive a restart on the same storage, because under_ is left alone.
    void startOn(Storage& storage, ServerLimits limits = {}) {
        if (server_)
            server_->stop();
        server_ = std::make_unique<AccountServer>(
            storage, clock_, limits, [this](const std::string& line) { logged_.push_back(line); });
        // Port 0 lets the system pick a free port, so parallel test runs don't collide. Binding
        // comes before start() because the clients need the real number in port_.
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        server_->start();
    }

    static Answer toAnswer(const httplib::Result& result) {
        Answer answer;
        if (!result)
            return answer;
        answer.status = result->status;
        // With exceptions turned off, a body that is not JSON becomes a discarded value. It is not
        // an object, so code() then gives "".
        answer.body = json::parse(result->body, nullptr, false);
        return answer;
    }
    // The query goes out as the test wrote it, with no escaping added here, which is what lets a
    // test send a broken escape such as %zz.
    Answer get(const std::string& pathAndQuery) {
        httplib::Client client("127.0.0.1", port_);
        return toAnswer(client.Get(kRoot + pathAndQuery));
    }
    // Sends the body byte for byte. Tests of malformed forms come here directly, since update()
    // would encode their mistakes away.
    Answer postBody(const std::string& body, const std::string& type = "application/x-www-form-urlencoded",
                    const std::string& path = "updateUserProfile/") {
        httplib::Client client("127.0.0.1", port_);
        return toAnswer(client.Post(kRoot + path, body, type.c_str()));
    }
    // The form exactly as the game sends it: User-Agent, token, the fields, phoneNumber.
    Answer update(const Form& fields, const std::string& token = kToken, const std::string& phone = kPhone) {
        // Form is a vector of pairs and not a map, so repeated names such as two "fields" keep
        // both their entries and their order.
        Form form = {{"User-Agent", "okhttp/3.10.0"}, {"token", token}};
        form.insert(form.end(), fields.begin(), fields.end());
        form.push_back({"phoneNumber", phone});
        return postBody(encodeForm(form));
    }
    // With weekly "true" dbox_score counts the current week only, with "false" it counts
    // everything. total_score is the full sum even in the weekly answer.
    Answer profile(const std::string& phone = kPhone, const std::string& weekly = "true") {
        return get("getUserProfile?phoneNumber=" + phone + "&weekly=" + weekly);
    }
    Answer board(const std::string& query = "start=0&limit=30&order=total_score&weekly=true") {
        return get("getUserProfiles?" + query);
    }

    // Monday noon. Time moves only when a test moves it, and the distance to both ends of the week
    // lets tests go an hour forward or six hours back without changing the week.
    ManualClock clock_{kMonday + 12 * 3600};
    std::unique_ptr<testing::StorageUnderTest> under_;
    // Declared after the clock and the storage it was given, so it is destroyed before them.
    std::unique_ptr<AccountServer> server_;
    int port_ = 0;
    std::vector<std::string> logged_;  // the server's failure lines
};

// Several tests below lean on this: after a refused first update, an empty name and a score of 0
// mean that nothing was stored.
TEST_F(AccountServerTest, ProfileOfAnUnknownNumberIsEmptyAndSuccessful) {
    Answer answer = profile();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.code(), "0");
    EXPECT_EQ(answer.body["userName"], "");
    EXPECT_EQ(answer.body["dbox_score"], 0);
}

TEST_F(AccountServerTest, UpdatesOfNameAndScoreShowInTheProfile) {
    EXPECT_EQ(update({{"fields", "user_name"}, {"values", "Ali"}}).code(), "0");
    // The three scores make 42, and a new account may post only 20 at once. The other 22 take 33
    // seconds at 20 points per 30 seconds, so 120 seconds is ample.
    clock_.advance(120);  // a new account earns its burst first
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "20"}}).code(), "0");
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "20"}}).code(), "0");
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "2"}}).code(), "0");
    // Scores are added up, not replaced: 20 + 20 + 2 = 42.
    Answer answer = profile();
    EXPECT_EQ(answer.body["userName"], "Ali");
    EXPECT_EQ(answer.body["dbox_score"], 42);
}

TEST_F(AccountServerTest, OneUpdateMayCarrySeveralFieldsPairedInOrder) {
    // The first "values" belongs to the first "fields", the second to the second, although both
    // names come before both values here.
    EXPECT_EQ(update({{"fields", "user_name"}, {"fields", "dbox_score"}, {"values", "Sara"}, {"values", "7"}})
                  .code(),
              "0");
    Answer answer = profile();
    EXPECT_EQ(answer.body["userName"], "Sara");
    EXPECT_EQ(answer.body["dbox_score"], 7);
}

TEST_F(AccountServerTest, PersianNamesAndPlusSignsAreDecoded) {
    // Written by hand to fix the exact escapes: three two-byte Persian letters, a bare + that must
    // become a space, and %2B that must stay a plus sign.
    ASSERT_EQ(postBody("User-Agent=okhttp%2F3.10.0&token=" + kToken +
                       "&fields=user_name&values=%D8%B9%D9%84%DB%8C+%2B1&phoneNumber=" + kPhone)
                  .code(),
              "0");
    EXPECT_EQ(profile().body["userName"], "علی +1");
}

TEST_F(AccountServerTest, LaterUpdatesMustCarryTheFirstToken) {
    // This first update creates the account and ties kToken to it.
    update({{"fields", "user_name"}, {"values", "Ali"}});
    // An empty token counts as a wrong one here and gets 403, whereas a form with no token at all
    // is malformed and gets 400.
    for (const std::string token : {"someone-else", ""}) {
        Answer answer = update(
            {{"fields", "user_name"}, {"values", "Mallory"}, {"fields", "dbox_score"}, {"values", "5"}},
            token);
        EXPECT_EQ(answer.status, 403) << token;
        EXPECT_EQ(answer.code(), "1001") << token;
    }
    EXPECT_EQ(profile().body["userName"], "Ali");
    EXPECT_EQ(profile().body["dbox_score"], 0);
}

// A refused name is answered with HTTP 200 and only the code tells it apart, unlike the other
// refusals in these tests, which use a 4xx status.
TEST_F(AccountServerTest, RefusedNamesGetCode3000AndChangeNothing) {
    update({{"fields", "user_name"}, {"values", "Ali"}});
    const std::string refused[] = {"",
                                   "   ",
                                   "\t \xC2\xA0",         // tab, space, no-break space
                                   std::string(25, 'x'),  // one past the longest name
                                   "The Admin",           // blocked word, any case
                                   "s.h.i.t",             // blocked word behind punctuation
                                   "x s h i t x",         // spelt out inside a longer name
                                   "admin1",              // a word with digits after it
                                   "TheAdmin",            // one word of a name in camel case
                                   "ab\x01",              // control character
                                   "abc\xE2\x80\xAE"
                                   "cba"};  // right-to-left override
    for (const auto& name : refused) {
        // The score of 3 is valid on its own. It is sent along to show that an update is applied
        // whole or not at all: a refused name takes the score down with it.
        Answer answer =
            update({{"fields", "user_name"}, {"values", name}, {"fields", "dbox_score"}, {"values", "3"}});
        EXPECT_EQ(answer.code(), "3000") << name;
        EXPECT_EQ(answer.status, 200) << name;
    }
    EXPECT_EQ(profile().body["userName"], "Ali");
    EXPECT_EQ(profile().body["dbox_score"], 0);
}

TEST_F(AccountServerTest, AcceptableNamesAreStoredUnchanged) {
    // The edges of the name rules: exactly 24 characters, a zero-width non-joiner inside a Persian
    // name, outer spaces that are kept, and & and =, which must survive the form encoding.
    const std::string accepted[] = {
        "abc",     std::string(24, 'x'), "علی‌رضا", " Ali ", "Dots&Castles=1",
        "Padmini", "Badminton",          "Dickens"};  // blocked words inside others
    for (const auto& name : accepted) {
        ASSERT_EQ(update({{"fields", "user_name"}, {"values", name}}).code(), "0") << name;
        EXPECT_EQ(profile().body["userName"], name);
    }
}

// The defaults describe a normal form post, so most rows give only a label and a body. The label
// is printed when a row fails.
struct BadRequestCase {
    const char* what;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    std::string path = "updateUserProfile/";
};

TEST_F(AccountServerTest, BadUpdatesGetCode1000AndChangeNothing) {
    // The head has no trailing & and the pieces added to it start with their own, so the rows
    // about a bare "fields" or a trailing & show exactly the bytes meant.
    const std::string head = "User-Agent=okhttp%2F3.10.0&token=" + kToken;
    const std::string phone = "&phoneNumber=" + kPhone;
    // The values are chosen so that the named mistake is what counts: the repeated field adds up
    // to 10, still under the 20 of one win, and 21 is just one past it. In the names, %C0%AF is
    // "/" stretched to two bytes, %ED%A0%80 is the surrogate U+D800, and %E2%82 is a three-byte
    // character missing its last byte.
    const BadRequestCase cases[] = {
        {"no token", "User-Agent=x&fields=dbox_score&values=5" + phone},
        {"no phone number", head + "&fields=dbox_score&values=5"},
        {"no User-Agent", "token=" + kToken + "&fields=dbox_score&values=5" + phone},
        {"repeated phone number", head + "&fields=dbox_score&values=5" + phone + phone},
        {"repeated token", head + "&token=x&fields=dbox_score&values=5" + phone},
        {"no fields", head + phone},
        {"fields without values", head + "&fields=dbox_score" + phone},
        {"values without fields", head + "&values=5" + phone},
        {"repeated profile field", head + "&fields=dbox_score&values=5&fields=dbox_score&values=5" + phone},
        {"unknown profile field", head + "&fields=total_score&values=5" + phone},
        {"unknown form field", head + "&admin=1&fields=dbox_score&values=5" + phone},
        {"negative score", head + "&fields=dbox_score&values=-5" + phone},
        {"score with exponent", head + "&fields=dbox_score&values=1e3" + phone},
        {"score with letters", head + "&fields=dbox_score&values=12a" + phone},
        {"empty score", head + "&fields=dbox_score&values=" + phone},
        {"score past what one match earns", head + "&fields=dbox_score&values=21" + phone},
        {"score past 64 bits", head + "&fields=dbox_score&values=99999999999999999999" + phone},
        {"letters in the phone number", head + "&fields=dbox_score&values=5&phoneNumber=09x1234"},
        {"short phone number", head + "&fields=dbox_score&values=5&phoneNumber=091"},
        {"broken escape", head + "&fields=dbox_score&values=%G5" + phone},
        {"cut-off escape", head + "&fields=dbox_score&values=5" + phone + "%2"},
        {"pair without =", head + "&fields&values=5" + phone},
        {"trailing &", head + "&fields=dbox_score&values=5" + phone + "&"},
        {"non-UTF-8 name", head + "&fields=user_name&values=%FFAli" + phone},
        {"overlong UTF-8 name", head + "&fields=user_name&values=%C0%AFAli" + phone},
        {"surrogate in name", head + "&fields=user_name&values=%ED%A0%80" + phone},
        {"cut-off UTF-8 name", head + "&fields=user_name&values=Ali%E2%82" + phone},
        {"JSON body", R"({"fields":"dbox_score"})", "application/json"},
        {"fields in the query", "", "application/x-www-form-urlencoded",
         "updateUserProfile/?token=x&fields=dbox_score&values=5&phoneNumber=" + kPhone},
    };
    for (const auto& c : cases) {
        // Wrong content types and misplaced fields get the same 400 and code 1000 as a bad value.
        // A client has one answer to handle for any malformed update.
        Answer answer = postBody(c.body, c.contentType, c.path);
        EXPECT_EQ(answer.status, 400) << c.what;
        EXPECT_EQ(answer.code(), "1000") << c.what;
    }
    // Checked once after all rows: a single row that slipped through would leave a name, a score
    // or a board entry behind.
    EXPECT_EQ(profile().body["userName"], "");
    EXPECT_EQ(profile().body["dbox_score"], 0);
    EXPECT_TRUE(board().body.empty());
}

TEST_F(AccountServerTest, HugeFormsAreRefusedWithCode1013) {
    // The name is also far past 24 characters, yet the answer is 1013 and not 3000, so the size is
    // refused before the name is judged.
    std::string body = "User-Agent=x&token=" + kToken +
                       "&fields=user_name&values=" + std::string(20000, 'a') + "&phoneNumber=" + kPhone;
    Answer answer = postBody(body);
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.code(), "1013");
    EXPECT_EQ(profile().body["userName"], "");
}

TEST_F(AccountServerTest, FormsWithTooManyPairsAreRefused) {
    std::string body = "User-Agent=x&token=" + kToken;
    // This makes 83 pairs in little more than a kilobyte. The form is small in bytes, so it is
    // refused as malformed with 1000 and not as too large with 1013.
    for (int i = 0; i < 40; ++i)
        body += "&fields=dbox_score&values=1";
    EXPECT_EQ(postBody(body + "&phoneNumber=" + kPhone).code(), "1000");
    EXPECT_EQ(profile().body["dbox_score"], 0);
}

TEST_F(AccountServerTest, BadReadsGetCode1000) {
    // Unknown and repeated parameters are refused like values out of range; a repeated limit does
    // not fall back to the first or the last one.
    const char* reads[] = {
        "getUserProfile?weekly=true",
        "getUserProfile?phoneNumber=0912345&phoneNumber=0912346",
        "getUserProfile?phoneNumber=0912345&weekly=yes",
        "getUserProfile?phoneNumber=0912345&extra=1",
        "getUserProfile?phoneNumber=%zz",
        "getUserProfiles?start=-1&limit=30",
        "getUserProfiles?start=10001&limit=30",
        "getUserProfiles?start=0&limit=0",
        "getUserProfiles?start=0&limit=101",
        "getUserProfiles?start=0&limit=ten",
        "getUserProfiles?start=0&limit=30&order=xp",
        "getUserProfiles?start=0&limit=30&limit=31",
    };
    for (const char* read : reads) {
        Answer answer = get(read);
        EXPECT_EQ(answer.status, 400) << read;
        EXPECT_EQ(answer.code(), "1000") << read;
    }
}

TEST_F(AccountServerTest, UnknownRequestsGetCode1004) {
    // The path lies under the API root, so even a request the server doesn't know gets a JSON
    // error with a code.
    Answer answer = get("deleteEverything");
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.code(), "1004");
}

TEST_F(AccountServerTest, LeaderboardListsThisWeeksBestWithTheGamesFieldNames) {
    // Each account needs its own number and its own token. The lower score is posted first, so the
    // order on the board can't come from the order of arrival.
    update({{"fields", "user_name"}, {"values", "Ali"}, {"fields", "dbox_score"}, {"values", "10"}}, "t1",
           "0911");
    update({{"fields", "user_name"}, {"values", "Sara"}, {"fields", "dbox_score"}, {"values", "20"}}, "t2",
           "0922");
    Answer answer = board();
    ASSERT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.body.is_array());
    ASSERT_EQ(answer.body.size(), 2u);
    // Compares the whole object, so an extra key in a row fails the test as much as a wrong value
    // does.
    EXPECT_EQ(answer.body[0], json({{"userName", "Sara"},
                                    {"total_score", 20},
                                    {"avatarURL", ""},
                                    {"flagPattern", ""},
                                    {"flagColor", ""}}));
    EXPECT_EQ(answer.body[1]["userName"], "Ali");
    // start counts from 0: skipping one row and taking one gives the second best, Ali.
    EXPECT_EQ(board("start=1&limit=1&order=total_score&weekly=true").body[0]["userName"], "Ali");
}

TEST_F(AccountServerTest, LeaderboardNeverShowsPhoneNumbersOrTokens) {
    update({{"fields", "dbox_score"}, {"values", "10"}});
    // Searches the serialised answers and not single fields, so a leak under any key or nested at
    // any depth is found.
    std::string text = board().body.dump() + profile().body.dump();
    EXPECT_EQ(text.find(kPhone), std::string::npos);
    EXPECT_EQ(text.find(kToken), std::string::npos);
}

TEST_F(AccountServerTest, WeeklyBoardStartsEmptyOnMondayWhileTotalsStay) {
    clock_.set(kMonday + 7 * 24 * 3600 - 1);  // Sunday 23:59:59
    update({{"fields", "user_name"}, {"values", "Ali"}, {"fields", "dbox_score"}, {"values", "10"}});
    EXPECT_EQ(board().body.size(), 1u);

    // One second moves the clock into the next week. The weekly board and the weekly score drop to
    // nothing, while the same 10 points remain when weekly is "false".
    clock_.advance(1);  // Monday 00:00:00
    EXPECT_TRUE(board().body.empty());
    EXPECT_EQ(profile().body["dbox_score"], 0);
    EXPECT_EQ(profile(kPhone, "false").body["dbox_score"], 10);
    EXPECT_EQ(board("start=0&limit=30&order=total_score&weekly=false").body.size(), 1u);

    // Ali has used 10 of the 20 points a new account may post at once, so these 4 fit without
    // waiting.
    update({{"fields", "dbox_score"}, {"values", "4"}});
    clock_.advanceMillis(1000);  // the board is read again a second after a change at most
    // total_score on the weekly board is the week's sum, 4, while in the profile it is the sum of
    // both weeks, 10 + 4 = 14.
    EXPECT_EQ(board().body[0]["total_score"], 4);
    EXPECT_EQ(profile().body["total_score"], 14);
}

TEST_F(AccountServerTest, TheScoreOfOneWinIsTheMostOneUpdateCarries) {
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "20"}}).code(), "0");
    // The first 20 used up the new account's allowance, yet the answer is 400 and not 429: the
    // size of a score is checked before the pace.
    Answer tooMuch = update({{"fields", "dbox_score"}, {"values", "21"}});
    EXPECT_EQ(tooMuch.status, 400);
    EXPECT_EQ(tooMuch.code(), "1000");
    EXPECT_EQ(profile().body["dbox_score"], 20);
}

class ScorePaceTest : public AccountServerTest {
protected:
    // An account that has had the time to earn its whole burst.
    void SetUp() override {
        // The base fixture has to start the server first. The update with only a name creates the
        // account without spending points; 120 seconds at 20 per 30 seconds then add 80 to its
        // first 20, which makes the full 100.
        AccountServerTest::SetUp();
        ASSERT_EQ(update({{"fields", "user_name"}, {"values", "Ali"}}).code(), "0");
        clock_.advance(120);
    }
    Answer post(const std::string& amount, const std::string& phone = kPhone) {
        return update({{"fields", "dbox_score"}, {"values", amount}}, kToken, phone);
    }
    // Five wins at once fill the allowance of an account.
    void useTheBurst() {
        // The clock stands still during the loop, so nothing is earned back and the allowance ends
        // at 0. A failed ASSERT leaves only this helper, not the test that called it.
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(post("20").code(), "0") << i;
    }
};

TEST_F(ScorePaceTest, ScoresFasterThanMatchesCanEndAreRefusedAndChangeNothing) {
    useTheBurst();
    // One point is enough to exceed an empty allowance. The new name travels with it to show that
    // a refusal for pace drops the whole update.
    Answer refused =
        update({{"fields", "user_name"}, {"values", "Quick"}, {"fields", "dbox_score"}, {"values", "1"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.code(), "1029");
    EXPECT_EQ(profile().body["userName"], "Ali");
    EXPECT_EQ(profile().body["dbox_score"], 100);
    // Names alone, and other players, are not held back.
    EXPECT_EQ(update({{"fields", "user_name"}, {"values", "Patient"}}).code(), "0");
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "20"}}, "another-token", "0999").code(), "0");
}

TEST_F(ScorePaceTest, OneWinsScoreComesBackEveryThirtySeconds) {
    useTheBurst();
    // 29 seconds earn 19.3 points: 20 is refused and costs nothing, 19 passes.
    clock_.advance(29);
    EXPECT_EQ(post("20").code(), "1029");
    EXPECT_EQ(post("19").code(), "0");
    // The 60 seconds so far have earned 40 points, of which 19 are spent. That leaves 21, so 20
    // passes and the 2 after it do not.
    clock_.advance(31);
    EXPECT_EQ(post("20").code(), "0");
    EXPECT_EQ(post("2").code(), "1029");
    clock_.advance(3600);  // an hour away refills no more than the burst
    useTheBurst();
    EXPECT_EQ(post("1").code(), "1029");
    // 100 + 19 + 20 + 100 = 239: the refused posts added nothing.
    EXPECT_EQ(profile().body["dbox_score"], 239);
}

// A server clock set back must not lock players out for as long as it went back.
TEST_F(ScorePaceTest, AClockSetBackHoldsScoresBackNoLongerThanTheBurst) {
    useTheBurst();
    // From just after noon back to just after six, still the same Monday. Waiting for the clock to
    // reach its old time again would take six hours, but after 30 seconds the next win must pass.
    clock_.set(clock_.nowUnixSeconds() - 6 * 3600);
    EXPECT_EQ(post("20").code(), "1029");
    clock_.advance(30);
    EXPECT_EQ(post("20").code(), "0");
}

// Ranges would let a small request ask for the same bytes thousands of times over.
TEST_F(AccountServerTest, RangeHeadersAreIgnoredAndTheAnswerStaysSmall) {
    update({{"fields", "user_name"}, {"values", "Ali"}});
    for (int parts : {1, 1000, 2700}) {
        // Each further part adds three bytes, so 1000 parts make a header value of 3005 bytes and
        // 2700 parts one of 8105.
        std::string ranges = "bytes=0-";
        for (int i = 1; i < parts; ++i)
            ranges += ",0-";
        testing::RawConnection client(port_);
        client.send("GET " + kRoot + "getUserProfile?phoneNumber=" + kPhone +
                    "&weekly=true HTTP/1.1\r\nHost: a\r\nRange: " + ranges + "\r\n\r\n");
        std::string answer = client.readAnswer();
        EXPECT_LT(answer.size(), 1024u) << parts;
        // An answer to several ranges would come as multipart/byteranges, repeating the body once
        // per range.
        EXPECT_EQ(answer.find("multipart"), std::string::npos) << parts;
        int status = testing::statusOf(answer);
        // The longest header may be refused for its size with 431. A 206 would mean that the
        // ranges were honoured.
        EXPECT_TRUE(status == 200 || status == 431) << parts << ": " << status;
        // Ignoring the header must not break the request: the shorter ones still get the full
        // profile.
        if (parts < 2000) {
            EXPECT_EQ(status, 200) << parts;
            EXPECT_NE(answer.find("\"userName\":\"Ali\""), std::string::npos) << parts;
        }
    }
}

TEST_F(AccountServerTest, HeadersOverTheLimitGetCode1013) {
    testing::RawConnection client(port_);
    // Oversized headers share code 1013 with oversized forms but have their own status, 431 in
    // place of 413.
    client.send("GET " + kRoot + "getUserProfile?phoneNumber=" + kPhone +
                " HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'h') + "\r\n\r\n");
    std::string answer = client.readUntilClosed();
    EXPECT_EQ(testing::statusOf(answer), 431);
    EXPECT_NE(answer.find("\"error_code\":\"1013\""), std::string::npos);
}

TEST_F(AccountServerTest, TwoDifferentContentLengthsAreRefusedAndChangeNothing) {
    // A good form that would add 5 points, so the score at the end shows whether any part of the
    // request was acted on.
    const std::string body =
        "User-Agent=x&token=" + kToken + "&fields=dbox_score&values=5&phoneNumber=" + kPhone;
    testing::RawConnection client(port_);
    // The two lengths disagree on where the body ends. Taken as 5 bytes it would be "User-", and
    // the rest would be read as the start of another request.
    client.send("POST " + kRoot +
                "updateUserProfile/ HTTP/1.1\r\nHost: a\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nContent-Length: 5\r\n\r\n" + body);
    std::string answer = client.readUntilClosed();
    EXPECT_EQ(testing::statusOf(answer), 400);
    EXPECT_NE(answer.find("\"error_code\":\"1000\""), std::string::npos);
    EXPECT_EQ(profile().body["dbox_score"], 0);
}

TEST_F(AccountServerTest, DatabaseFailuresGetCode5000AndAreLoggedWithTheirCauseOncePerMinute) {
    FailingStorage failing;
    startOn(failing);
    // The elements of a braced list are evaluated from left to right, so the three failures
    // happen, and are logged, in the order checked below.
    for (const Answer& answer : {profile(), board(), update({{"fields", "dbox_score"}, {"values", "1"}})}) {
        EXPECT_EQ(answer.status, 500);
        EXPECT_EQ(answer.code(), "5000");
    }
    // The clock does not move, so these 100 fall into the same minute as the first update failure.
    // They are counted, not written.
    for (int i = 0; i < 100; ++i)
        update({{"fields", "dbox_score"}, {"values", "1"}});
    ASSERT_EQ(logged_.size(), 3u);  // the first of each kind, at once
    EXPECT_EQ(logged_[0], "failure: reading a profile: down");
    EXPECT_EQ(logged_[1], "failure: reading the leaderboard: down");
    EXPECT_EQ(logged_[2], "failure: updating a profile: database or disk is full");

    // At 59 seconds nothing is due; one second later the summary is. It counts the 100 held back
    // and not the first failure, which had its own line. The two reads never failed again, so they
    // get no summary.
    clock_.advance(59);
    server_->failures().flushDue();
    EXPECT_EQ(logged_.size(), 3u);
    clock_.advance(1);
    server_->failures().flushDue();
    ASSERT_EQ(logged_.size(), 4u);
    EXPECT_EQ(logged_[3],
              "failure: updating a profile: 100 more in the last 60 s, the latest: database or disk is full");
}

// Stored or not, only a retry with the same request id can tell; "nothing was changed" would be a lie.
TEST_F(AccountServerTest, ACommitWhoseOutcomeWasLostIsAnsweredAsUnknownNotAsNothingChanged) {
    FailingStorage failing;
    failing.commitUnknown = true;
    startOn(failing);
    // The answer differs from a plain database failure in status, code and log line: 503, 5001 and
    // "outcome unknown" in place of 500 and 5000.
    Answer answer = update({{"fields", "dbox_score"}, {"values", "1"}, {"requestId", "r-1"}});
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.code(), "5001");
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0], "failure: updating a profile, outcome unknown: connection lost during COMMIT");
}

TEST_F(AccountServerTest, AnUpdateSentAgainWithItsRequestIdIsAnsweredAsDoneAndAppliedOnce) {
    Form post = {{"fields", "dbox_score"}, {"values", "20"}, {"requestId", "match-7"}};
    // The first post spends the new account's 20 points. Counted again, the second would get 1029,
    // so its "0" shows that the id was recognised.
    EXPECT_EQ(update(post).code(), "0");
    EXPECT_EQ(update(post).code(), "0");
    EXPECT_EQ(update(post).code(), "0");
    EXPECT_EQ(profile().body["dbox_score"], 20);
    clock_.advance(30);
    // A new id is a new win, paid for by the 20 points earned in these 30 seconds. The older id is
    // still recognised afterwards.
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "20"}, {"requestId", "match-8"}}).code(), "0");
    EXPECT_EQ(profile().body["dbox_score"], 40);
    // A retry is never held back by the pace: it changes nothing.
    EXPECT_EQ(update(post).code(), "0");
    // Another account's ids are its own.
    EXPECT_EQ(update(post, "another-token", "0999").code(), "0");
    EXPECT_EQ(profile("0999").body["dbox_score"], 20);
}

TEST_F(AccountServerTest, AnUpdateRefusedForItsPaceMayBeAppliedLaterWithTheSameRequestId) {
    Form first = {{"fields", "dbox_score"}, {"values", "20"}, {"requestId", "a"}};
    Form second = {{"fields", "dbox_score"}, {"values", "20"}, {"requestId", "b"}};
    EXPECT_EQ(update(first).code(), "0");
    // A refused update must not leave its id behind. If it did, the retry below would be answered
    // as done without adding its points, and the score would stay at 20.
    EXPECT_EQ(update(second).code(), "1029");
    clock_.advance(30);
    EXPECT_EQ(update(second).code(), "0");
    EXPECT_EQ(profile().body["dbox_score"], 40);
}

TEST_F(AccountServerTest, MalformedRequestIdsAreRefusedAndChangeNothing) {
    // An empty id is malformed and not the same as sending none. 65 characters is one past the
    // longest; the 64 at the end of the test pass.
    for (const std::string& id :
         {std::string(), std::string(65, 'x'), std::string("a b"), std::string("x'y")}) {
        Answer answer = update({{"fields", "dbox_score"}, {"values", "5"}, {"requestId", id}});
        EXPECT_EQ(answer.code(), "1000") << id;
    }
    EXPECT_EQ(
        update({{"fields", "dbox_score"}, {"values", "5"}, {"requestId", "a"}, {"requestId", "b"}}).code(),
        "1000");
    EXPECT_EQ(profile().body["dbox_score"], 0);
    EXPECT_EQ(update({{"fields", "dbox_score"}, {"values", "5"}, {"requestId", std::string(64, 'x')}}).code(),
              "0");
}

// Free accounts would otherwise fill the board: a new account may post one win's score at once and
// earns the rest of its burst at the pace.
TEST_F(AccountServerTest, ANewAccountPostsOneWinAtOnceAndEarnsTheRestOfItsBurstOverTime) {
    // Unlike ScorePaceTest, nothing is sent beforehand, so the first post both creates the account
    // and scores.
    auto post = [this](const std::string& amount) {
        return update({{"fields", "dbox_score"}, {"values", amount}});
    };
    EXPECT_EQ(post("20").code(), "0");
    EXPECT_EQ(post("1").code(), "1029");
    clock_.advance(30);
    EXPECT_EQ(post("20").code(), "0");
    EXPECT_EQ(post("1").code(), "1029");
    // The allowance is at 0 here, and 150 seconds at 20 per 30 seconds bring exactly 100, enough
    // for five wins and not one point more.
    clock_.advance(150);  // the whole burst earned
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post("20").code(), "0") << i;
    EXPECT_EQ(post("1").code(), "1029");
    // 20 + 20 + 5 * 20 = 140.
    EXPECT_EQ(profile().body["dbox_score"], 140);
}

class NewAccountLimitTest : public AccountServerTest {
protected:
    // Each n stands for a separate account with its own number and token; adding 1000 keeps the
    // numbers equally long, so 10 becomes 09551010. The 20 points are what a new account may post
    // at once, so only the limit on new accounts can refuse the first post.
    Answer registerNumber(int n, const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers sent(headers.begin(), headers.end());
        Form form = {{"User-Agent", "okhttp/3.10.0"},
                     {"token", "t" + std::to_string(n)},
                     {"fields", "dbox_score"},
                     {"values", "20"},
                     {"phoneNumber", "0955" + std::to_string(1000 + n)}};
        return toAnswer(client.Post(kRoot + "updateUserProfile/", sent, encodeForm(form),
                                    "application/x-www-form-urlencoded"));
    }
    static ServerLimits behindProxy() {
        ServerLimits limits;
        limits.trustedProxyHeader = "X-Forwarded-For";
        return limits;
    }
};

TEST_F(NewAccountLimitTest, OneAddressRegistersTenNumbersAtOnceThenOneEverySixMinutes) {
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(registerNumber(n).code(), "0") << n;
    Answer refused = registerNumber(10);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.code(), "1030");
    // The refused number was not stored, so it can still be registered as a new one further down.
    EXPECT_EQ(profile("09551010").body["dbox_score"], 0);
    // Accounts that exist are not held back.
    clock_.advance(30);
    // Number 3 already exists, so it passes although the address has no registrations left. The 30
    // seconds before it earned back its own 20 points.
    EXPECT_EQ(registerNumber(3).code(), "0");
    // With the 30 seconds above, 390 have passed since the first ten. At one per 360 seconds that
    // allows number 10 but not number 11 as well.
    clock_.advance(6 * 60);
    EXPECT_EQ(registerNumber(10).code(), "0");
    EXPECT_EQ(registerNumber(11).code(), "1030");
}

TEST_F(NewAccountLimitTest, AProxyHeaderCountsOnlyWhenTheSettingNamesIt) {
    const std::vector<std::pair<std::string, std::string>> forwarded = {{"X-Forwarded-For", "203.0.113.7"}};
    // Not named: every client could claim any address, so the header changes nothing.
    for (int n = 0; n < 10; ++n)
        registerNumber(n, {{"X-Forwarded-For", "203.0.113." + std::to_string(n)}});
    // Ten different claimed addresses did not help: all ten registrations counted for the one real
    // address, so the eleventh is refused.
    EXPECT_EQ(registerNumber(10, forwarded).code(), "1030");

    // The storage is the same and still holds numbers 0 to 9. The loops below use numbers not yet
    // stored, because existing accounts would not count against the limit.
    startOn(under_->storage(), behindProxy());
    for (int n = 20; n < 30; ++n)
        EXPECT_EQ(registerNumber(n, forwarded).code(), "0") << n;
    EXPECT_EQ(registerNumber(30, forwarded).code(), "1030");
    // Another client behind the same proxy has its own allowance; the address the proxy added is the
    // last one, whatever the client put in front of it.
    EXPECT_EQ(registerNumber(31, {{"X-Forwarded-For", "203.0.113.7, 198.51.100.2"}}).code(), "0");
    EXPECT_EQ(registerNumber(32, {{"X-Forwarded-For", "198.51.100.2, 203.0.113.7"}}).code(), "1030");
    // IPv6 clients count by their /64.
    for (int n = 40; n < 50; ++n)
        registerNumber(n, {{"X-Forwarded-For", "2001:db8:1:2::" + std::to_string(n)}});
    // The first four groups, 2001:db8:1:2, equal those of the ten before, so this address shares
    // their used-up allowance. The next one differs in the fourth group and starts its own.
    EXPECT_EQ(registerNumber(50, {{"X-Forwarded-For", "2001:db8:1:2:ffff::1"}}).code(), "1030");
    EXPECT_EQ(registerNumber(51, {{"X-Forwarded-For", "2001:db8:1:3::1"}}).code(), "0");
}

TEST_F(NewAccountLimitTest, LiftedLimitsLetALoadTestRegisterAsManyAsItLikes) {
    ServerLimits lifted;
    // Zeros here mean no limit, not that no account may be created. The 30 registrations below are
    // three times what one address normally gets at once.
    lifted.newAccounts = {0, 0};
    startOn(under_->storage(), lifted);
    for (int n = 0; n < 30; ++n)
        ASSERT_EQ(registerNumber(n).code(), "0") << n;
}

}  // namespace
}  // namespace dcserver
