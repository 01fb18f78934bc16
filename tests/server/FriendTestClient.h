// One player of a match between friends, as the tests drive it: its account registered through the
// profile update, then the friend requests over HTTP on loopback.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace dcserver::testing {

struct FriendAnswer {
    int status = 0;
    nlohmann::json body;
    std::string code() const;
    // A state answer's moves as (n, line) pairs.
    std::vector<std::pair<int, int>> moves() const;
};

class FriendTestClient {
public:
    FriendTestClient(int port, std::string phone, std::string token = "");
    // Registers the account with `userName` (the game's first profile update).
    bool registerAs(const std::string& userName);
    void usePort(int port) { port_ = port; }
    // Sends the address as a proxy in front of the server would name it (empty: none).
    void forwardedFor(std::string address) { forwardedFor_ = std::move(address); }

    FriendAnswer create();
    FriendAnswer join(const std::string& code);
    FriendAnswer wait(const std::string& room, int64_t after, int64_t version = 0);
    FriendAnswer move(const std::string& room, int64_t n, int64_t line);
    FriendAnswer leave(const std::string& room);
    // The player's game shows the board.
    FriendAnswer ready(const std::string& room);
    FriendAnswer record();
    // Any friend request with these extra fields, after User-Agent, phoneNumber and token.
    FriendAnswer send(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& fields);

    const std::string& phone() const { return phone_; }

private:
    int port_;
    std::string phone_;
    std::string token_;
    std::string forwardedFor_;
};

}  // namespace dcserver::testing
