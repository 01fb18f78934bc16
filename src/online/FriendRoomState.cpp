// Reading the server's answers about a friend's room.
#include "online/FriendRoomState.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Digits 2 to 9 and the capitals without I, L and O. A typed 0, 1, I, L or O is not mapped to a
// similar character: it makes NormalizeRoomCode return an empty code.
constexpr const char* kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr size_t kCodeLength = 6;

// A number field into `out` (left as it is when absent); false when present but not a number.
template <class T>
bool ReadNumber(const json& object, const char* key, T& out) {
    auto it = object.find(key);
    // True means "nothing wrong", not "found": a missing key and an explicit null both keep the
    // value the caller put in `out`, which is how the defaults of the structs survive.
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_number())
        return false;
    // Fractions count as numbers too and lose their decimals in an integer field: 2.7 read into an
    // int gives 2.
    out = it->get<T>();
    return true;
}

// Follows ReadNumber's contract: absent or null keeps `out`, and a value of another type fails.
bool ReadText(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

bool ReadPair(const json& object, const char* key, std::array<int, 2>& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    // The size is tested before the elements are indexed, because indexing a const json array past
    // its end is undefined. Both elements are checked before the write, so `out` is never half
    // filled.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return false;
    out = {(*it)[0].get<int>(), (*it)[1].get<int>()};
    return true;
}

bool ReadMove(const json& m, FriendMove& move) {
    if (!m.is_object())
        return false;
    auto timedOut = m.find("timedOut");
    // A null is refused here, unlike in the number and text fields; only a missing key means "not
    // timed out".
    if (timedOut != m.end() && !timedOut->is_boolean())
        return false;
    move.timedOut = timedOut != m.end() && timedOut->get<bool>();
    // ReadNumber alone would accept a missing key, so the two fields a move cannot do without are
    // asked for by name. The seat may be absent and then stays 0.
    return m.contains("n") && m.contains("line") && ReadNumber(m, "n", move.n) &&
           ReadNumber(m, "seat", move.seat) && ReadNumber(m, "line", move.line);
}

// Appends to `players`. One bad entry fails the whole list and leaves the earlier ones in it,
// which does not matter to Parse, as it then drops the entire state.
bool ReadPlayers(const json& object, std::vector<FriendPlayer>& players) {
    auto it = object.find("players");
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_array())
        return false;
    for (const json& p : *it) {
        FriendPlayer player;
        if (!p.is_object() || !ReadNumber(p, "seat", player.seat) ||
            !ReadText(p, "userName", player.userName) || !ReadText(p, "flagPattern", player.flagPattern) ||
            !ReadText(p, "flagColor", player.flagColor))
            return false;
        players.push_back(std::move(player));
    }
    return true;
}

bool ReadResult(const json& object, std::optional<FriendResult>& result) {
    auto it = object.find("result");
    if (it == object.end() || it->is_null())
        return true;
    // Filled aside and copied only once every field has been read, so `result` is either complete
    // or still empty.
    FriendResult r;
    if (!it->is_object() || !ReadNumber(*it, "winner", r.winner) || !ReadText(*it, "reason", r.reason) ||
        !ReadPair(*it, "boxes", r.boxes))
        return false;
    result = r;
    return true;
}

}  // namespace

std::optional<FriendRoomState> FriendRoomState::Parse(const std::string& body) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so it leaves by the same return as a valid array or number would.
    json j = json::parse(body, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    FriendRoomState s;
    // Stops at the first field of the wrong type. Absent fields keep the defaults of the struct,
    // for example a width of 6 and a height of 4.
    bool ok = ReadText(j, "room", s.room) && ReadNumber(j, "seat", s.seat) &&
              ReadText(j, "status", s.status) && ReadNumber(j, "version", s.version) &&
              ReadNumber(j, "width", s.width) && ReadNumber(j, "height", s.height) &&
              ReadPlayers(j, s.players) && ReadNumber(j, "first", s.first) && ReadNumber(j, "turn", s.turn) &&
              ReadNumber(j, "turnMillisLeft", s.turnMillisLeft) && ReadNumber(j, "moveCount", s.moveCount) &&
              ReadPair(j, "boxes", s.boxes) && ReadResult(j, s.result) &&
              ReadPair(j, "awayMillis", s.awayMillis);
    // The status is the one text that must be there: `{}` would pass every reader above, and with
    // an empty status Waiting(), Playing() and Ended() would all be false.
    if (!ok || s.status.empty())
        return std::nullopt;
    if (auto begun = j.find("begun"); begun != j.end() && !begun->is_null()) {
        if (!begun->is_boolean())
            return std::nullopt;
        s.begun = begun->get<bool>();
    }
    if (auto seed = j.find("seed"); seed != j.end() && !seed->is_null()) {
        if (!seed->is_number_integer())
            return std::nullopt;
        // The library stores non-negative integers as unsigned, so values above the int64_t range
        // arrive whole. A negative seed keeps its bits: -1 becomes 18446744073709551615.
        s.seed =
            seed->is_number_unsigned() ? seed->get<uint64_t>() : static_cast<uint64_t>(seed->get<int64_t>());
    }
    if (auto moves = j.find("moves"); moves != j.end() && !moves->is_null()) {
        if (!moves->is_array())
            return std::nullopt;
        for (const json& m : *moves) {
            FriendMove move;
            if (!ReadMove(m, move))
                return std::nullopt;
            s.moves.push_back(move);
        }
        // The answer may list the moves in any order; readers of `moves` rely on rising `n`. Moves
        // with an equal `n` are all kept.
        std::sort(s.moves.begin(), s.moves.end(),
                  [](const FriendMove& a, const FriendMove& b) { return a.n < b.n; });
    }
    // Checked after the defaults are in place, so an answer without sizes passes as 6 by 4, while
    // 0 or 33 on either side is refused.
    if (s.width < 1 || s.height < 1 || s.width > 32 || s.height > 32)
        return std::nullopt;
    return s;
}

// The pointer leads into `players`, so it is good only while this state lives and its list is
// unchanged.
const FriendPlayer* FriendRoomState::PlayerOf(int seatNumber) const {
    for (const FriendPlayer& p : players) {
        if (p.seat == seatNumber)
            return &p;
    }
    return nullptr;
}

// Missing counts stay 0, so an empty object is a valid record of no matches; a count that is not a
// number gives nullopt.
std::optional<FriendRecord> FriendRecord::Parse(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    FriendRecord r;
    if (!j.is_object() || !ReadNumber(j, "played", r.played) || !ReadNumber(j, "won", r.won) ||
        !ReadNumber(j, "lost", r.lost))
        return std::nullopt;
    return r;
}

// "ab3-k 9z" becomes "AB3K9Z". Any character that is neither a separator nor in the alphabet
// rejects the whole input at once.
std::string NormalizeRoomCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t')
            continue;
        // The cast matters for non-ASCII bytes, which can be negative as char, and std::toupper is
        // undefined for those.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::string_view(kCodeAlphabet).find(upper) == std::string_view::npos)
            return "";
        code.push_back(upper);
    }
    // Counted after the separators are gone, so dashes and spaces do not use up the length.
    return code.size() == kCodeLength ? code : std::string();
}
