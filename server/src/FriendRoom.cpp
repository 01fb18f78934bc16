// The rules of a room over time: turns, absence, expiry.
#include "FriendRoom.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Storage.h"

namespace dcserver {

// Keeps one room's state and moves it on with time. The board is not stored: referee() replays the
// moves whenever it is needed, and play() adds a move only after that replay accepted it.
// catchUp() applies what elapsed time brought and has to run before a room is judged or edited,
// while deadline() tells when it next has something to do. A change that players should hear of
// raises the version. toJson() and fromJson() carry the room to and from storage.
const char* statusName(RoomStatus status) {
    switch (status) {
        case RoomStatus::Waiting:
            return "waiting";
        case RoomStatus::Playing:
            return "playing";
        case RoomStatus::Finished:
            return "finished";
        case RoomStatus::Abandoned:
            return "abandoned";
        case RoomStatus::Closed:
            return "closed";
        case RoomStatus::Expired:
            return "expired";
    }
    return "expired";
}

bool hasEnded(RoomStatus status) {
    return status != RoomStatus::Waiting && status != RoomStatus::Playing;
}

int FriendRoom::seatOf(const std::string& phone) const {
    // An empty seat has an empty phone, so without this test an empty number would be found in
    // seat 2 of a waiting room.
    if (phone.empty())
        return 0;
    if (seats[0].phone == phone)
        return 1;
    return seats[1].phone == phone ? 2 : 0;
}

// The same first seat, seed and moves must give the same board each time, so a change to the
// referee's rules also changes how stored matches replay.
FriendMatchReferee FriendRoom::referee() const {
    FriendMatchReferee referee(first, seed);
    for (const RefereeMove& move : moves)
        referee.Play(move.seat, move.line, move.timedOut);
    return referee;
}

FriendMatchReferee::Verdict FriendRoom::play(int seatNumber, int line, bool timedOut, int64_t nowMillis) {
    if (status != RoomStatus::Playing)
        return FriendMatchReferee::Verdict::Over;
    FriendMatchReferee match = referee();
    const auto verdict = match.Play(seatNumber, line, timedOut);
    // A refused move leaves the room untouched, its version included.
    if (verdict != FriendMatchReferee::Verdict::Applied)
        return verdict;
    moves.push_back(match.Moves().back());
    // The next turn counts from the time passed in, which for a timed-out move is the end of the
    // missed turn and not the present.
    turnStartedMillis = nowMillis;
    ++version;
    if (match.Over())
        finish(match.Winner(), "boxes");
    return verdict;
}

void FriendRoom::markReady(int seatNumber, int64_t nowMillis) {
    seat(seatNumber).ready = true;
    if (status == RoomStatus::Playing && !begun && seats[0].ready && seats[1].ready) {
        begun = true;
        // Until now this was the latest start, set in the future by the join. If that is 9000 and
        // both are ready at 4000, the first turn starts at 4000; it is never put off.
        turnStartedMillis = std::min(turnStartedMillis, nowMillis);
        ++version;
    }
}

void FriendRoom::resign(int seatNumber, const char* why) {
    finish(seatNumber == 1 ? 2 : 1, why);
}

void FriendRoom::finish(int winnerSeat, const char* why) {
    status = RoomStatus::Finished;
    winner = winnerSeat;
    reason = why;
    ++version;
}

bool FriendRoom::catchUp(int64_t nowMillis) {
    const int64_t before = version;
    if (status == RoomStatus::Waiting && nowMillis - createdMillis >= kUnusedMillis) {
        status = RoomStatus::Expired;
        ++version;
    }
    // A turn at a time, each from the end of the one before: a server that was held up catches up.
    while (status == RoomStatus::Playing) {
        const bool away1 = awayMillis(1, nowMillis) >= kAwayMillis;
        const bool away2 = awayMillis(2, nowMillis) >= kAwayMillis;
        const int64_t turnEnds = turnStartedMillis + FriendMatchReferee::kTurnMillis;
        if (!begun && turnStartedMillis <= nowMillis) {
            begun = true;  // a game that never said it is ready holds the room no longer
            ++version;
        } else if (away1 && away2) {
            status = RoomStatus::Abandoned;
            reason = "abandoned";
            ++version;
        } else if (away1 || away2) {
            resign(away1 ? 1 : 2, "away");
        } else if (begun && turnEnds <= nowMillis) {
            FriendMatchReferee match = referee();
            // Played as of the turn's own end. With turns of length T, a start at 0 and now at 2.5
            // T, moves are made at T and 2 T, and the third turn has half of T left.
            play(match.Turn(), match.TimedOutLine(), true, turnEnds);
        } else {
            break;
        }
    }
    if (status == RoomStatus::Playing && nowMillis - usedMillis >= kUnusedMillis) {
        status = RoomStatus::Expired;
        ++version;
    }
    return version != before;
}

// Must agree with the conditions in catchUp() and forgotten(): a deadline that is too late leaves
// a change waiting for the next request.
int64_t FriendRoom::deadline() const {
    if (status == RoomStatus::Waiting)
        return createdMillis + kUnusedMillis;
    if (status == RoomStatus::Playing) {
        // The seat seen longest ago is the first to count as away.
        const int64_t away = std::min(seats[0].seenMillis, seats[1].seenMillis) + kAwayMillis;
        const int64_t turnEnds =
            begun ? turnStartedMillis + FriendMatchReferee::kTurnMillis : turnStartedMillis;
        return std::min({turnEnds, away, usedMillis + kUnusedMillis});
    }
    return usedMillis + kUnusedMillis;
}

bool FriendRoom::forgotten(int64_t nowMillis) const {
    return hasEnded(status) && nowMillis - usedMillis >= kUnusedMillis;
}

int64_t FriendRoom::awayMillis(int seatNumber, int64_t nowMillis) const {
    if (status != RoomStatus::Playing)
        return 0;
    return std::max<int64_t>(0, nowMillis - seat(seatNumber).seenMillis);
}

int64_t FriendRoom::turnMillisLeft(int64_t nowMillis) const {
    if (status != RoomStatus::Playing)
        return 0;
    // Before the match begins its start lies ahead, and the difference would exceed a full turn;
    // the upper bound hides that. The lower bound covers a turn that ran out but is not yet caught
    // up.
    return std::clamp<int64_t>(turnStartedMillis + FriendMatchReferee::kTurnMillis - nowMillis, 0,
                               FriendMatchReferee::kTurnMillis);
}

std::string FriendRoom::toJson() const {
    nlohmann::json moveList = nlohmann::json::array();
    // Moves and seats are stored as arrays without names, so fromJson() depends on the order of
    // their elements. New ones belong at the end.
    for (const RefereeMove& m : moves)
        moveList.push_back({m.seat, m.line, m.timedOut ? 1 : 0});
    nlohmann::json seatList = nlohmann::json::array();
    for (const FriendSeat& s : seats)
        seatList.push_back({s.phone, s.userName, s.flagPattern, s.flagColor, s.seenMillis, s.ready ? 1 : 0});
    // The status is stored as its number: reordering RoomStatus would give stored rooms another
    // meaning.
    nlohmann::json room = {{"c", code},         {"s", static_cast<int>(status)},
                           {"v", version},      {"cr", createdMillis},
                           {"u", usedMillis},   {"t", turnStartedMillis},
                           {"sd", seed},        {"f", first},
                           {"p", seatList},     {"m", moveList},
                           {"w", winner},       {"r", reason},
                           {"b", begun ? 1 : 0}};
    return room.dump();
}

FriendRoom FriendRoom::fromJson(const std::string& text) {
    try {
        const auto room = nlohmann::json::parse(text);
        FriendRoom r;
        r.code = room.at("c").get<std::string>();
        const int status = room.at("s").get<int>();
        // Checked before the cast. Expired has to stay the last status for this bound to hold.
        if (status < 0 || status > static_cast<int>(RoomStatus::Expired))
            throw StorageError("a stored room has no known status");
        r.status = static_cast<RoomStatus>(status);
        r.version = room.at("v").get<int64_t>();
        r.createdMillis = room.at("cr").get<int64_t>();
        r.usedMillis = room.at("u").get<int64_t>();
        r.turnStartedMillis = room.at("t").get<int64_t>();
        r.seed = room.at("sd").get<uint32_t>();
        r.first = room.at("f").get<int>();
        for (size_t i = 0; i < 2; ++i) {
            const auto& s = room.at("p").at(i);
            // A seat stored with only five elements has no ready mark and is read as not ready.
            r.seats[i] = {s.at(0).get<std::string>(), s.at(1).get<std::string>(),
                          s.at(2).get<std::string>(), s.at(3).get<std::string>(),
                          s.at(4).get<int64_t>(),     s.size() > 5 && s.at(5) == 1};
        }
        for (const auto& m : room.at("m"))
            r.moves.push_back({m.at(0).get<int>(), m.at(1).get<int>(), m.at(2).get<int>() == 1});
        r.winner = room.at("w").get<int>();
        r.reason = room.at("r").get<std::string>();
        r.begun = room.value("b", 1) == 1;  // rooms saved before readiness was kept had begun
        return r;
    } catch (const nlohmann::json::exception& e) {
        // Missing keys and wrong types become a StorageError too, so callers meet one kind of
        // failure for an unreadable room.
        throw StorageError(std::string("a stored room cannot be read: ") + e.what());
    }
}

}  // namespace dcserver
