// Request handling of the reference account server.
#include "AccountServer.h"

#include <nlohmann/json.hpp>

#include "ClientAddress.h"
#include "ErrorCodes.h"
#include "FormFields.h"
#include "MemoryFriendRoomStore.h"
#include "RequestChecks.h"
#include "TokenHash.h"

namespace dcserver {

namespace {

using nlohmann::json;

HttpResponse answer(int status, const char* code, const std::string& message = "") {
    return codeAnswer(status, code, message);
}

HttpResponse badRequest(const std::string& message) {
    return answer(400, errors::kBadRequest, message);
}

// dump() throws when a string in `body` is not valid UTF-8; route() catches that like a storage
// failure and answers 500.
HttpResponse success(const json& body) {
    return {200, "application/json", body.dump()};
}

// The answer to a request refused before its handler ran, or to a handler that failed.
HttpResponse errorPage(int status) {
    // 501 and 505 are left out of the storage failures because they tell of a request the server
    // does not support, so they get the bad-request code, as do the remaining statuses below 500.
    const char* code = status == 404                                     ? errors::kNotFound
                       : status == 413 || status == 431                  ? errors::kTooLarge
                       : status >= 500 && status != 501 && status != 505 ? errors::kStorageFailure
                                                                         : errors::kBadRequest;
    return answer(status, code);
}

// Every key is one of `allowed`, and none of them occurs twice.
bool onlyKeysOnce(const FormFields& form, std::initializer_list<std::string_view> allowed) {
    // A missing key is no error here; the handlers decide which ones they need. Counting again for
    // each pair is quadratic, but the parse has already been given a limit on the pairs (32 by
    // default).
    for (const auto& [key, value] : form.pairs()) {
        bool known = false;
        for (auto name : allowed)
            known = known || key == name;
        if (!known || form.count(key) != 1)
            return false;
    }
    return true;
}

// "weekly": "true" (the default) or "false".
std::optional<bool> weeklyFlag(const FormFields& query) {
    // Three outcomes: absent means true, a known word gives its value, and nothing means the
    // caller must answer 400.
    if (query.count("weekly") == 0)
        return true;
    auto value = query.single("weekly");
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

// What the client names its update by: 1 to `maxBytes` letters, digits and "-_.:".
bool validRequestId(const std::string& id, size_t maxBytes) {
    // The empty id is refused because updateUserProfile() uses the empty string for "no id given".
    if (id.empty() || id.size() > maxBytes)
        return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

// The failure kinds the log tells apart.
std::string failureKind(std::string_view name) {
    if (name == "getUserProfile")
        return "reading a profile";
    if (name == "getUserProfiles")
        return "reading the leaderboard";
    // "friend/" is 7 characters long. substr() shortens the count for a shorter name, so this is
    // no out-of-range access.
    if (name.substr(0, 7) == "friend/")
        return "a match between friends";
    return "updating a profile";
}

}  // namespace

// Members are built in the order of their declaration in the class, not of this list: `failures_`
// and `ownRooms_` must exist before `friends_` takes references to them, and `http_` comes after
// all that its handler uses. The board is given the depth of the deepest page a request can ask
// for, 10000 + 100 = 10100 rows by default.
AccountServer::AccountServer(Storage& storage, const Clock& clock, ServerLimits limits,
                             FailureLog::Sink failureSink, FriendRoomStore* rooms)
    : storage_(storage),
      clock_(clock),
      limits_(limits),
      board_(storage, clock, limits.maxLeaderboardStart + limits.maxLeaderboardLimit,
             limits.boardRefreshMillis),
      creations_(clock, limits.newAccounts),
      failures_(clock, std::move(failureSink)),
      ownRooms_(rooms ? nullptr : std::make_unique<MemoryFriendRoomStore>()),
      friends_(storage, rooms ? *rooms : *ownRooms_, clock, failures_, limits.friends,
               limits.trustedProxyHeader),
      http_([this](const HttpRequest& request) { return route(request); }, errorPage, clock, limits.http) {}

// The threads use the members, and destroying a joinable std::thread ends the process, so they are
// stopped and joined before any member goes.
AccountServer::~AccountServer() {
    stop();
}

// Storage failures become a "5000" answer; the request changed nothing because every update is one
// transaction. Only a commit whose answer the database never gave is "5001": stored or not.
HttpResponse AccountServer::route(const HttpRequest& request) {
    const std::string_view root = kApiRoot;
    std::string_view path = request.path();
    if (path.substr(0, root.size()) != root)
        return errorPage(404);
    std::string_view name = path.substr(root.size());
    const std::string_view friendRoot = "friend/";
    try {
        // Handed over whatever the method is; the friend handler gets the whole request. Being
        // inside the try, its exceptions are answered like those of the other handlers.
        if (name.substr(0, friendRoot.size()) == friendRoot) {
            std::string_view friendName = name.substr(friendRoot.size());
            if (!friendName.empty() && friendName.back() == '/')
                friendName.remove_suffix(1);  // "friend/move/" as "updateUserProfile/" is taken
            return friends_.handle(friendName, request);
        }
        // The method is part of the match, so a known name with another method falls through to
        // the 404 at the end.
        if (request.method == "GET" && name == "getUserProfile")
            return getUserProfile(request);
        if (request.method == "POST" && (name == "updateUserProfile/" || name == "updateUserProfile"))
            return updateUserProfile(request);
        if (request.method == "GET" && name == "getUserProfiles")
            return getUserProfiles(request);
    } catch (const CommitOutcomeUnknown& e) {
        // The first matching handler wins, so this one stands before the general one, which would
        // report a plain failure although the update may have been stored.
        failures_.note("updating a profile, outcome unknown", e.what());
        return answer(503, errors::kOutcomeUnknown,
                      "the database connection was lost while storing the update; send it again with the "
                      "same requestId to learn whether it was stored");
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client gets a fixed sentence.
        failures_.note(failureKind(name), e.what());
        return answer(500, errors::kStorageFailure, "the account database failed");
    }
    return errorPage(404);
}

int AccountServer::bind(const std::string& host, int port) {
    return http_.bind(host, port);
}

bool AccountServer::serve() {
    {
        // stop() sets `stopping_` under the same mutex, so a serve() that comes after it starts no
        // helper threads. The joinable() test keeps a repeated serve() from assigning over a
        // running thread, which would end the process.
        std::lock_guard lock(summariserMutex_);
        if (!stopping_ && !summariser_.joinable()) {
            summariser_ = std::thread([this] { summariseFailuresUntilStopped(); });
            ticker_ = std::thread([this] { tickFriendsUntilStopped(); });
        }
    }
    return http_.serve();
}

// The result of serve() is dropped here, so a caller who needs to know about failure calls serve()
// itself. Call bind() first, and do not call this again before stop() has joined the thread.
void AccountServer::start() {
    thread_ = std::thread([this] { serve(); });
}

void AccountServer::stop() {
    {
        // Set under the mutex so that a helper thread cannot test the flag, miss the notification
        // and then sleep for its full interval.
        std::lock_guard lock(summariserMutex_);
        stopping_ = true;
    }
    summariserWake_.notify_all();
    // Must come before the join below: the thread of start() sits in http_.serve() until the front
    // is stopped. That thread is joined first because its serve() may have just created the two
    // helpers.
    http_.stop();
    if (thread_.joinable())
        thread_.join();
    if (summariser_.joinable())
        summariser_.join();
    if (ticker_.joinable())
        ticker_.join();
}

// The rooms' timers: a turn's line is drawn within a tick of its end. A failing database is noted
// and tried again at the next tick.
void AccountServer::tickFriendsUntilStopped() {
    std::unique_lock lock(summariserMutex_);
    while (!stopping_) {
        // Ends early only when `stopping_` is set; a spurious wake-up goes back to waiting. After
        // stop() one last tick still runs before the loop ends.
        summariserWake_.wait_for(lock, std::chrono::milliseconds(limits_.friendTickMillis),
                                 [this] { return stopping_; });
        // A tick can wait for the database. Holding the mutex meanwhile would block stop() and the
        // other helper thread.
        lock.unlock();
        try {
            friends_.tick();
        } catch (const std::exception& e) {
            failures_.note("timing matches between friends", e.what());
        }
        // Taken again because both the loop condition and the wait need the mutex.
        lock.lock();
    }
}

// Counts of repeated failures are written when their minute is up, also when no new failure comes.
void AccountServer::summariseFailuresUntilStopped() {
    std::unique_lock lock(summariserMutex_);
    while (!stopping_) {
        // Wakes every five seconds, so a count is written up to about that long after it is due.
        // Unlike the tick, the flush runs with the mutex held, and stop() waits for it.
        summariserWake_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; });
        failures_.flushDue();
    }
}

HttpResponse AccountServer::getUserProfile(const HttpRequest& request) {
    auto query = FormFields::parse(request.query(), limits_.maxFormPairs);
    if (!query || !onlyKeysOnce(*query, {"phoneNumber", "weekly"})) {
        return badRequest("expected phoneNumber and weekly, each at most once");
    }
    auto phone = query->single("phoneNumber");
    auto weekly = weeklyFlag(*query);
    if (!phone || !validPhoneNumber(*phone))
        return badRequest("phoneNumber must be 4 to 20 digits");
    if (!weekly)
        return badRequest("weekly must be true or false");

    // The week is passed in so that the week's score is the one of the current week.
    auto account = storage_.findAccount(*phone, weekIndex(clock_.nowUnixSeconds()));
    // A number without an account is no error: it gets these empty values with the "none" code, so
    // a client tells it by the empty name.
    json body = {{"error_code", errors::kNone},
                 {"userName", ""},
                 {"dbox_score", 0},
                 {"total_score", 0},
                 {"avatarURL", ""},
                 {"flagPattern", ""},
                 {"flagColor", ""}};
    if (account) {
        body["userName"] = account->userName;
        // Only this field follows `weekly`. With 15 points this week and 200 in all, weekly=true
        // gives 15 here and weekly=false gives 200; `total_score` is 200 both times.
        body["dbox_score"] = *weekly ? account->weekScore : account->totalScore;
        body["total_score"] = account->totalScore;
        body["avatarURL"] = account->avatarUrl;
        body["flagPattern"] = account->flagPattern;
        body["flagColor"] = account->flagColor;
    }
    return success(body);
}

HttpResponse AccountServer::updateUserProfile(const HttpRequest& request) {
    if (!request.query().empty())
        return badRequest("the update takes its fields in the body");
    if (!isFormEncoded(request))
        return badRequest("the body must be application/x-www-form-urlencoded");
    auto form = FormFields::parse(request.body, limits_.maxFormPairs);
    if (!form)
        return badRequest("the body is not a well-formed form");
    // Repeats are let through here, unlike in the two reading requests, because `fields` and
    // `values` occur once per changed field. The keys that must be single are checked one by one
    // below.
    for (const auto& [key, value] : form->pairs()) {
        bool known = key == "User-Agent" || key == "token" || key == "fields" || key == "values" ||
                     key == "phoneNumber" || key == "requestId";
        if (!known)
            return badRequest("unknown form field");
    }
    auto agent = form->single("User-Agent");
    auto token = form->single("token");
    auto phone = form->single("phoneNumber");
    auto fields = form->all("fields");
    auto values = form->all("values");
    if (!agent || !token || !phone) {
        return badRequest("User-Agent, token and phoneNumber are each needed exactly once");
    }
    if (!validPhoneNumber(*phone))
        return badRequest("phoneNumber must be 4 to 20 digits");
    // Names and values are paired by position: the first `fields` entry belongs to the first
    // `values` entry, wherever the two stand in the body.
    if (fields.empty() || fields.size() != values.size()) {
        return badRequest("every fields entry needs one values entry");
    }
    if (form->count("requestId") > 1)
        return badRequest("requestId may be given once");
    // An absent id becomes the empty string. A given id cannot be empty, as the next check refuses
    // that, so the two cases stay apart.
    auto requestId = form->count("requestId") ? form->single("requestId") : std::optional<std::string>("");
    if (form->count("requestId") && !validRequestId(*requestId, limits_.maxRequestIdBytes))
        return badRequest("requestId must be 1 to 64 letters, digits or -_.:");

    ProfileChange change;
    change.pace = limits_.scorePace;
    change.requestId = *requestId;
    const std::string client = clientKey(request, limits_.trustedProxyHeader);
    // Nothing is taken from the address's allowance here, only when the storage calls this. The
    // captured reference to `client` is good until this function returns, so the storage must not
    // keep the callback.
    change.allowNewAccount = [this, &client] { return creations_.tryTake(client); };
    for (size_t i = 0; i < fields.size(); ++i) {
        // Asking that the field is still unset sends a second `user_name` to the last branch,
        // where it is refused; `dbox_score` works the same way.
        if (fields[i] == "user_name" && !change.userName) {
            NameVerdict verdict = nameRules_.check(values[i]);
            if (verdict == NameVerdict::NotUtf8)
                return badRequest("user_name is not UTF-8");
            // Answered with status 200 and a code of its own, unlike malformed input. The return
            // comes before the storage call, so a score sent along is not stored either.
            if (verdict == NameVerdict::Refused)
                return answer(200, errors::kNameRefused, "name refused");
            change.userName = values[i];
        } else if (fields[i] == "dbox_score" && !change.addScore) {
            auto amount = parseCount(values[i], 7);
            // Zero is accepted; with the default limit 20 passes and 21 is refused.
            if (!amount || *amount > limits_.maxScorePerUpdate) {
                return badRequest("dbox_score must be a whole number from 0 to the per-match limit");
            }
            change.addScore = *amount;
        } else {
            return badRequest("unknown or repeated profile field");
        }
    }
    // Checked after the fields, so a malformed request gets its 400 even without a token, and
    // before the hashing, which thus sees 1 to 256 bytes by default.
    if (token->empty() || token->size() > limits_.maxTokenBytes) {
        return answer(403, errors::kWrongToken, "a token is needed");
    }

    // Read once for both the week and the time, so the two agree even when a week ends during the
    // request.
    int64_t now = clock_.nowUnixSeconds();
    UpdateResult result = storage_.updateProfile(*phone, hashToken(*token), change, weekIndex(now), now);
    if (result == UpdateResult::WrongToken)
        return answer(403, errors::kWrongToken, "wrong token");
    if (result == UpdateResult::TooFast)
        return answer(429, errors::kTooFast, "scores arrive faster than matches can end");
    if (result == UpdateResult::NewAccountRefused)
        return answer(429, errors::kTooManyAccounts, "too many new accounts from this address; later");
    // Other results that get this far have the same answer but leave the board alone.
    if (result == UpdateResult::Applied)
        board_.scoresChanged();
    return answer(200, errors::kNone);
}

HttpResponse AccountServer::getUserProfiles(const HttpRequest& request) {
    auto query = FormFields::parse(request.query(), limits_.maxFormPairs);
    if (!query || !onlyKeysOnce(*query, {"start", "limit", "order", "weekly"})) {
        return badRequest("expected start, limit, order and weekly, each at most once");
    }
    // onlyKeysOnce() has shown that a key that is present occurs once, so single() has a value to
    // dereference. Absent keys give the first 30 rows.
    auto start = query->count("start") ? parseCount(*query->single("start"), 6) : std::optional<int64_t>(0);
    auto limit = query->count("limit") ? parseCount(*query->single("limit"), 6) : std::optional<int64_t>(30);
    auto weekly = weeklyFlag(*query);
    if (!start || *start > limits_.maxLeaderboardStart)
        return badRequest("start is out of range");
    if (!limit || *limit < 1 || *limit > limits_.maxLeaderboardLimit) {
        return badRequest("limit is out of range");
    }
    if (query->count("order") && query->single("order") != "total_score") {
        return badRequest("the board is ordered by total_score only");
    }
    if (!weekly)
        return badRequest("weekly must be true or false");

    // Left empty, it asks for the board of all time.
    std::optional<int64_t> week;
    if (*weekly)
        week = weekIndex(clock_.nowUnixSeconds());
    // The checks above hold both numbers within limits that are ints themselves, so the casts lose
    // nothing.
    auto rows = board_.page(week, static_cast<int>(*start), static_cast<int>(*limit));
    // Made an array explicitly: a default json value is null, and an empty board would be sent as
    // null instead of [].
    json body = json::array();
    for (const auto& row : rows) {
        // The key is `total_score` on the weekly board too, where it holds the week's score.
        body.push_back({{"userName", row.userName},
                        {"total_score", row.score},
                        {"avatarURL", row.avatarUrl},
                        {"flagPattern", row.flagPattern},
                        {"flagColor", row.flagColor}});
    }
    return success(body);
}

}  // namespace dcserver
