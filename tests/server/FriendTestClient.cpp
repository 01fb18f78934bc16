// The test player's requests: forms as the game sends them, answers parsed.
#include "FriendTestClient.h"

#include <httplib.h>

#include "AccountServer.h"
#include "ServerTestSupport.h"

namespace dcserver::testing {

// Plays one player over loopback HTTP: a request goes out as a URL-encoded form and comes back as
// a status with parsed JSON. The friend requests all pass through send(), while registerAs() posts
// its own form to the profile path. Both carry phone_ and token_, so they speak for the same
// account. code() and moves() give an empty result when the body is no JSON object, so a test can
// compare a failed answer directly.
std::string FriendAnswer::code() const {
    return body.is_object() && body.contains("error_code") ? body["error_code"].get<std::string>() : "";
}

std::vector<std::pair<int, int>> FriendAnswer::moves() const {
    std::vector<std::pair<int, int>> out;
    if (body.is_object() && body.contains("moves")) {
        for (const auto& m : body["moves"])
            out.emplace_back(m["n"].get<int>(), m["line"].get<int>());
    }
    return out;
}

// phone_ is declared before token_ and so is set first; the default token must read phone_,
// because the parameter phone has already been moved from. Phone "0912" without a token gives
// "token-of-0912".
FriendTestClient::FriendTestClient(int port, std::string phone, std::string token)
    : port_(port),
      phone_(std::move(phone)),
      token_(token.empty() ? "token-of-" + phone_ : std::move(token)) {}

bool FriendTestClient::registerAs(const std::string& userName) {
    httplib::Client client("127.0.0.1", port_);
    auto body = encodeForm({{"User-Agent", "okhttp/3.10.0"},
                            {"token", token_},
                            {"fields", "user_name"},
                            {"values", userName},
                            {"phoneNumber", phone_}});
    auto result = client.Post(std::string(AccountServer::kApiRoot) + "updateUserProfile/", body,
                              "application/x-www-form-urlencoded");
    return result && result->status == 200;
}

FriendAnswer FriendTestClient::send(const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::pair<std::string, std::string>> form = {
        {"User-Agent", "dots-and-castles-test"}, {"phoneNumber", phone_}, {"token", token_}};
    // Appended, not merged: a caller that passes its own "token" sends that key twice.
    form.insert(form.end(), fields.begin(), fields.end());
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30, 0);
    httplib::Headers headers;
    if (!forwardedFor_.empty())
        headers.emplace("X-Forwarded-For", forwardedFor_);
    auto result = client.Post(std::string(AccountServer::kApiRoot) + "friend/" + name, headers,
                              encodeForm(form), "application/x-www-form-urlencoded");
    FriendAnswer answer;
    // Without any HTTP reply, such as a refused connection or a timeout, the status stays 0 and
    // the body null.
    if (!result)
        return answer;
    answer.status = result->status;
    // With exceptions turned off, text that is not JSON becomes a discarded value, which
    // is_object() rejects.
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    return answer;
}

FriendAnswer FriendTestClient::create() {
    return send("create", {});
}

FriendAnswer FriendTestClient::join(const std::string& code) {
    return send("join", {{"room", code}});
}

FriendAnswer FriendTestClient::ready(const std::string& room) {
    return send("ready", {{"room", room}});
}

FriendAnswer FriendTestClient::wait(const std::string& room, int64_t after, int64_t version) {
    return send("wait",
                {{"room", room}, {"after", std::to_string(after)}, {"version", std::to_string(version)}});
}

FriendAnswer FriendTestClient::move(const std::string& room, int64_t n, int64_t line) {
    return send("move", {{"room", room}, {"n", std::to_string(n)}, {"line", std::to_string(line)}});
}

FriendAnswer FriendTestClient::leave(const std::string& room) {
    return send("leave", {{"room", room}});
}

FriendAnswer FriendTestClient::record() {
    return send("record", {});
}

}  // namespace dcserver::testing
