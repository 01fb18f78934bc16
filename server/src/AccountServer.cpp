// Request handling of the reference account server.
#include "AccountServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "ErrorCodes.h"
#include "FormFields.h"
#include "TokenHash.h"

namespace dcserver {

namespace {

using nlohmann::json;

void answer(httplib::Response& res, int status, const char* code, const std::string& message = "") {
    json body = {{"error_code", code}};
    if (!message.empty())
        body["message"] = message;
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void badRequest(httplib::Response& res, const std::string& message) {
    answer(res, 400, errors::kBadRequest, message);
}

// A decimal number of at most `maxDigits` digits, no sign, no spaces.
std::optional<int64_t> parseCount(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool validPhoneNumber(const std::string& number) {
    return number.size() >= 4 && number.size() <= 20 &&
           number.find_first_not_of("0123456789") == std::string::npos;
}

// The query string of the request target, not yet decoded.
std::string_view rawQuery(const httplib::Request& req) {
    std::string_view target = req.target;
    size_t mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

// Every key is one of `allowed`, and none of them occurs twice.
bool onlyKeysOnce(const FormFields& form, std::initializer_list<std::string_view> allowed) {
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
    if (query.count("weekly") == 0)
        return true;
    auto value = query.single("weekly");
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

bool isFormEncoded(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    for (auto& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view expected = "application/x-www-form-urlencoded";
    return type.compare(0, expected.size(), expected) == 0 &&
           (type.size() == expected.size() || type[expected.size()] == ';');
}

// Storage failures become a "5000" answer; the request changed nothing because every update is one
// transaction.
template <typename Handler>
httplib::Server::Handler guarded(Handler handler) {
    return [handler](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const std::exception&) {
            answer(res, 500, errors::kStorageFailure, "the account database failed");
        }
    };
}

}  // namespace

AccountServer::AccountServer(Storage& storage, const Clock& clock, ServerLimits limits)
    : storage_(storage), clock_(clock), limits_(limits), http_(std::make_unique<httplib::Server>()) {
    int threads = limits_.threads > 0 ? limits_.threads : 1;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(limits_.maxBodyBytes);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_timeout(limits_.keepAliveSeconds);
    http_->set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this, Nagle and delayed ACKs add ~40 ms.
    http_->set_tcp_nodelay(true);
    // Address reuse for quick restarts, but no SO_REUSEPORT: a second server on the same port must fail.
    http_->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listenSocket_ = sock;
    });
    routes();
}

AccountServer::~AccountServer() {
    stop();
}

void AccountServer::routes() {
    std::string root = kApiRoot;
    http_->Get(root + "getUserProfile", guarded([this](auto& req, auto& res) { getUserProfile(req, res); }));
    auto update = guarded([this](auto& req, auto& res) { updateUserProfile(req, res); });
    http_->Post(root + "updateUserProfile/", update);
    http_->Post(root + "updateUserProfile", update);
    http_->Get(root + "getUserProfiles",
               guarded([this](auto& req, auto& res) { getUserProfiles(req, res); }));

    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        int status = res.status;
        const char* code = status == 404   ? errors::kNotFound
                           : status == 413 ? errors::kTooLarge
                           : status >= 500 ? errors::kStorageFailure
                                           : errors::kBadRequest;
        answer(res, status, code);
    });
}

int AccountServer::bind(const std::string& host, int port) {
    int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of 5, so a burst of new players would see dropped SYNs and
    // one-second retries; listening again on the bound socket only raises the backlog.
    if (bound > 0 && listenSocket_ >= 0)
        ::listen(listenSocket_, SOMAXCONN);
    return bound;
}

bool AccountServer::serve() {
    return http_->listen_after_bind();
}

void AccountServer::start() {
    serving_ = true;
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        serving_ = false;
    });
}

void AccountServer::stop() {
    if (!thread_.joinable()) {
        http_->stop();
        return;
    }
    // stop() only takes effect once the listening loop runs, which start() has just asked for.
    while (serving_ && !http_->is_running())
        std::this_thread::yield();
    http_->stop();
    thread_.join();
}

void AccountServer::getUserProfile(const httplib::Request& req, httplib::Response& res) {
    auto query = FormFields::parse(rawQuery(req), limits_.maxFormPairs);
    if (!query || !onlyKeysOnce(*query, {"phoneNumber", "weekly"})) {
        return badRequest(res, "expected phoneNumber and weekly, each at most once");
    }
    auto phone = query->single("phoneNumber");
    auto weekly = weeklyFlag(*query);
    if (!phone || !validPhoneNumber(*phone))
        return badRequest(res, "phoneNumber must be 4 to 20 digits");
    if (!weekly)
        return badRequest(res, "weekly must be true or false");

    auto account = storage_.findAccount(*phone, weekIndex(clock_.nowUnixSeconds()));
    json body = {{"error_code", errors::kNone},
                 {"userName", ""},
                 {"dbox_score", 0},
                 {"total_score", 0},
                 {"avatarURL", ""},
                 {"flagPattern", ""},
                 {"flagColor", ""}};
    if (account) {
        body["userName"] = account->userName;
        body["dbox_score"] = *weekly ? account->weekScore : account->totalScore;
        body["total_score"] = account->totalScore;
        body["avatarURL"] = account->avatarUrl;
        body["flagPattern"] = account->flagPattern;
        body["flagColor"] = account->flagColor;
    }
    res.set_content(body.dump(), "application/json");
}

void AccountServer::updateUserProfile(const httplib::Request& req, httplib::Response& res) {
    if (!rawQuery(req).empty())
        return badRequest(res, "the update takes its fields in the body");
    if (!isFormEncoded(req))
        return badRequest(res, "the body must be application/x-www-form-urlencoded");
    auto form = FormFields::parse(req.body, limits_.maxFormPairs);
    if (!form)
        return badRequest(res, "the body is not a well-formed form");
    for (const auto& [key, value] : form->pairs()) {
        bool known = key == "User-Agent" || key == "token" || key == "fields" || key == "values" ||
                     key == "phoneNumber";
        if (!known)
            return badRequest(res, "unknown form field");
    }
    auto agent = form->single("User-Agent");
    auto token = form->single("token");
    auto phone = form->single("phoneNumber");
    auto fields = form->all("fields");
    auto values = form->all("values");
    if (!agent || !token || !phone) {
        return badRequest(res, "User-Agent, token and phoneNumber are each needed exactly once");
    }
    if (!validPhoneNumber(*phone))
        return badRequest(res, "phoneNumber must be 4 to 20 digits");
    if (fields.empty() || fields.size() != values.size()) {
        return badRequest(res, "every fields entry needs one values entry");
    }

    ProfileChange change;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == "user_name" && !change.userName) {
            NameVerdict verdict = nameRules_.check(values[i]);
            if (verdict == NameVerdict::NotUtf8)
                return badRequest(res, "user_name is not UTF-8");
            if (verdict == NameVerdict::Refused)
                return answer(res, 200, errors::kNameRefused, "name refused");
            change.userName = values[i];
        } else if (fields[i] == "dbox_score" && !change.addScore) {
            auto amount = parseCount(values[i], 7);
            if (!amount || *amount > limits_.maxScorePerUpdate) {
                return badRequest(res, "dbox_score must be a whole number from 0 to the per-match limit");
            }
            change.addScore = *amount;
        } else {
            return badRequest(res, "unknown or repeated profile field");
        }
    }
    if (token->empty() || token->size() > limits_.maxTokenBytes) {
        return answer(res, 403, errors::kWrongToken, "a token is needed");
    }

    int64_t now = clock_.nowUnixSeconds();
    UpdateResult result = storage_.updateProfile(*phone, hashToken(*token), change, weekIndex(now), now);
    if (result == UpdateResult::WrongToken)
        return answer(res, 403, errors::kWrongToken, "wrong token");
    answer(res, 200, errors::kNone);
}

void AccountServer::getUserProfiles(const httplib::Request& req, httplib::Response& res) {
    auto query = FormFields::parse(rawQuery(req), limits_.maxFormPairs);
    if (!query || !onlyKeysOnce(*query, {"start", "limit", "order", "weekly"})) {
        return badRequest(res, "expected start, limit, order and weekly, each at most once");
    }
    auto start = query->count("start") ? parseCount(*query->single("start"), 6) : std::optional<int64_t>(0);
    auto limit = query->count("limit") ? parseCount(*query->single("limit"), 6) : std::optional<int64_t>(30);
    auto weekly = weeklyFlag(*query);
    if (!start || *start > limits_.maxLeaderboardStart)
        return badRequest(res, "start is out of range");
    if (!limit || *limit < 1 || *limit > limits_.maxLeaderboardLimit) {
        return badRequest(res, "limit is out of range");
    }
    if (query->count("order") && query->single("order") != "total_score") {
        return badRequest(res, "the board is ordered by total_score only");
    }
    if (!weekly)
        return badRequest(res, "weekly must be true or false");

    std::optional<int64_t> week;
    if (*weekly)
        week = weekIndex(clock_.nowUnixSeconds());
    auto rows = storage_.leaderboard(week, static_cast<int>(*start), static_cast<int>(*limit));
    json body = json::array();
    for (const auto& row : rows) {
        body.push_back({{"userName", row.userName},
                        {"total_score", row.score},
                        {"avatarURL", row.avatarUrl},
                        {"flagPattern", row.flagPattern},
                        {"flagColor", row.flagColor}});
    }
    res.set_content(body.dump(), "application/json");
}

}  // namespace dcserver
