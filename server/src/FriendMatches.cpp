// The requests of a match between friends, and the long polls that wait for its changes.
#include "FriendMatches.h"

#include <nlohmann/json.hpp>

#include "ClientAddress.h"
#include "ErrorCodes.h"
#include "FormFields.h"
#include "RequestChecks.h"
#include "RoomCode.h"
#include "TokenHash.h"

namespace dcserver {

namespace {

using nlohmann::json;
using Edit = FriendRoomStore::Edit;
using Verdict = FriendMatchReferee::Verdict;

// Answers the requests of friend matches. handle() checks the request's form, its token and its
// pace, then passes it to one method per request name. Those methods and tick() edit existing
// rooms through change(), which first applies what the elapsed time brought. The constructor
// registers roomChanged() with the room store, and it completes the parked polls in waiters_ that
// a change concerns. stateOf() builds the JSON that room answers share. It takes waitersMutex_
// itself, so it must be called without that lock held.
constexpr size_t kMaxFormPairs = 16;
// Bound on the entries of tokens_. tokenIsRight() makes space when it is reached, so the map can't
// grow with the number of accounts.
constexpr size_t kMaxTokensKept = 100000;

HttpResponse stateAnswer(std::string body) {
    return {200, "application/json", std::move(body)};
}

// Given alike for a malformed code, an unknown one and, in join and move, a match that is over.
HttpResponse noSuchRoom() {
    return codeAnswer(404, errors::kNoSuchRoom, "no such room, or it has ended");
}

HttpResponse notInRoom() {
    return codeAnswer(403, errors::kNotInRoom, "not a player of this room");
}

HttpResponse tooMany() {
    return codeAnswer(429, errors::kTooManyRequests, "too many requests; later");
}

// The fields each request may carry besides User-Agent, phoneNumber and token.
std::vector<std::string_view> extraFields(std::string_view name) {
    if (name == "create")
        return {"flagPattern", "flagColor"};
    if (name == "join")
        return {"room", "flagPattern", "flagColor"};
    if (name == "leave" || name == "ready")
        return {"room"};
    if (name == "wait")
        return {"room", "after", "version"};
    if (name == "move")
        return {"room", "n", "line"};
    // "record" ends here: it takes no field beyond the three common ones. Unknown names were
    // refused before this is asked.
    return {};
}

// A new request needs its name here, its fields in extraFields() and its own branch in handle(). A
// name that matches no branch there falls through to the move at the end.
bool knownRequest(std::string_view name) {
    return name == "create" || name == "join" || name == "wait" || name == "move" || name == "leave" ||
           name == "ready" || name == "record";
}

// The flag the player's game sends with create or join: both fields or neither, each one of the game's.
struct SentFlag {
    // The default is an accepted flag with empty names, which is how a request without flag fields
    // is read.
    bool wellFormed = true;
    std::string pattern;
    std::string color;
};

// handle() has already refused repeated fields, so a missing value here means that the field was
// not sent. One field without the other is malformed, not half a flag.
SentFlag flagOf(const FormFields& form) {
    auto pattern = form.single("flagPattern");
    auto color = form.single("flagColor");
    if (!pattern && !color)
        return {};
    if (!pattern || !color || !validFlagPattern(*pattern) || !validFlagColor(*color))
        return {false, "", ""};
    return {true, *pattern, *color};
}

// A player takes a seat: their number, their name on the server and the flag their game sent.
void takeSeat(FriendSeat& seat, const std::string& phone, int64_t now,
              const std::optional<AccountRecord>& account, const std::string& flagPattern,
              const std::string& flagColor) {
    seat.phone = phone;
    seat.seenMillis = now;
    // Without an account record the seat keeps its userName as it was; the phone number alone
    // marks the seat as taken.
    if (account)
        seat.userName = account->userName;
    seat.flagPattern = flagPattern;
    seat.flagColor = flagColor;
}

}  // namespace

// Only the five paces are replaced. The body and token sizes, the hold time and the token cache
// keep their defaults.
FriendLimits FriendLimits::unbounded() {
    FriendLimits limits;
    limits.requests = {};
    limits.roomsPerAccount = {};
    limits.roomsPerAddress = {};
    limits.unknownJoinsPerAccount = {};
    limits.unknownJoinsPerAddress = {};
    return limits;
}

FriendMatches::FriendMatches(Storage& storage, FriendRoomStore& rooms, const Clock& clock,
                             FailureLog& failures, FriendLimits limits, std::string trustedProxyHeader)
    : storage_(storage),
      rooms_(rooms),
      clock_(clock),
      failures_(failures),
      limits_(limits),
      trustedProxyHeader_(std::move(trustedProxyHeader)),
      requests_(clock, limits.requests),
      roomsPerAccount_(clock, limits.roomsPerAccount),
      roomsPerAddress_(clock, limits.roomsPerAddress),
      unknownJoinsPerAccount_(clock, limits.unknownJoinsPerAccount),
      unknownJoinsPerAddress_(clock, limits.unknownJoinsPerAddress) {
    // Registered in the body, when the members that roomChanged() uses have been constructed.
    rooms_.listen([this](const FriendRoom& room) { roomChanged(room); });
}

FriendMatches::~FriendMatches() {
    // Replaces the listener with an empty one, because the store outlives this object and the old
    // one holds a pointer to it.
    rooms_.listen({});
}

HttpResponse FriendMatches::handle(std::string_view name, const HttpRequest& request) {
    if (request.method != "POST" || !knownRequest(name))
        return codeAnswer(404, errors::kNotFound);
    // Measured before parsing, so an oversized body costs no parsing.
    if (request.body.size() > limits_.maxBodyBytes)
        return codeAnswer(413, errors::kTooLarge, "at most 2 KB");
    if (!request.query().empty() || !isFormEncoded(request))
        return codeAnswer(400, errors::kBadRequest, "the fields go in a form-encoded body");
    auto form = FormFields::parse(request.body, kMaxFormPairs);
    if (!form)
        return codeAnswer(400, errors::kBadRequest, "the body is not a well-formed form");
    const auto extra = extraFields(name);
    // After this loop each field occurs once, so a later single() that gives nothing can only mean
    // a missing field. For example "room=a&room=b" counts 2 for "room" and is refused here.
    for (const auto& [key, value] : form->pairs()) {
        bool known = key == "User-Agent" || key == "phoneNumber" || key == "token";
        for (auto field : extra)
            known = known || key == field;
        if (!known || form->count(key) != 1)
            return codeAnswer(400, errors::kBadRequest, "unknown or repeated form field");
    }
    auto phone = form->single("phoneNumber");
    auto token = form->single("token");
    if (!form->single("User-Agent") || !phone || !token)
        return codeAnswer(400, errors::kBadRequest, "User-Agent, token and phoneNumber are each needed once");
    if (!validPhoneNumber(*phone))
        return codeAnswer(400, errors::kBadRequest, "phoneNumber must be 4 to 20 digits");
    // The size tests come first, so an empty or overlong token is neither hashed nor looked up.
    if (token->empty() || token->size() > limits_.maxTokenBytes || !tokenIsRight(*phone, hashToken(*token)))
        return codeAnswer(403, errors::kWrongToken, "wrong token");
    // Taken only after the token proved right: requests with a wrong token must not use up the
    // allowance of the account they name.
    if (!requests_.tryTake(*phone))
        return tooMany();

    // One reading of the clock serves as the caller's time throughout the request.
    const Caller caller{*phone, clock_.unixMillis()};
    const SentFlag flag = flagOf(*form);
    if (!flag.wellFormed)
        return codeAnswer(400, errors::kBadRequest,
                          "flagPattern and flagColor must name one of the game's flags");
    if (name == "create")
        return create(caller, request, flag.pattern, flag.color);
    if (name == "record")
        return record(caller);
    auto room = form->single("room");
    if (!room)
        return codeAnswer(400, errors::kBadRequest, "room is needed");
    // join gets the code as typed, before it is normalised, because a malformed code must count
    // against the allowance for unknown joins too.
    if (name == "join")
        return join(caller, *room, request, flag.pattern, flag.color);
    auto code = normaliseRoomCode(*room);
    if (!code)
        return noSuchRoom();
    if (name == "leave")
        return leave(caller, *code);
    if (name == "ready")
        return ready(caller, *code);
    // A missing field reads as 0, while one that parseCount() refuses gives nothing and leads to a
    // 400. A first poll may therefore leave out "after" and is sent the moves from the first one
    // on.
    auto number = [&form](const char* key, size_t digits) {
        return form->count(key) ? parseCount(*form->single(key), digits) : std::optional<int64_t>(0);
    };
    if (name == "wait") {
        auto after = number("after", 4);
        auto version = number("version", 12);
        if (!after || !version)
            return codeAnswer(400, errors::kBadRequest, "after and version are counts");
        return wait(caller, *code, *after, *version);
    }
    // Unlike the fields of a poll, these have no default: a move without its number could not be
    // told from a repeat.
    auto n = form->count("n") ? parseCount(*form->single("n"), 4) : std::nullopt;
    auto line = form->count("line") ? parseCount(*form->single("line"), 4) : std::nullopt;
    if (!n || !line)
        return codeAnswer(400, errors::kBadRequest, "n and line are needed, as counts");
    return move(caller, *code, *n, *line);
}

// A known token is trusted for a minute without asking the database again (tokens never change).
bool FriendMatches::tokenIsRight(const std::string& phone, const std::string& tokenHash) {
    // The steady clock keeps the cache time right when the wall clock is set.
    const int64_t now = clock_.steadyMillis();
    {
        // The lock is released before the database is asked, so a slow lookup does not hold up
        // other accounts. Two threads may then look up the same token and store the same entry.
        std::lock_guard lock(tokensMutex_);
        auto known = tokens_.find(phone);
        // A live entry decides both ways: another hash is refused without asking the database. An
        // entry stored at 1000 with the default 60000 ms lasts until 61000, and at 61000 exactly
        // the database is asked again.
        if (known != tokens_.end() && known->second.until > now)
            return sameHash(known->second.hash, tokenHash);
    }
    if (!storage_.tokenMatches(phone, tokenHash))
        return false;
    std::lock_guard lock(tokensMutex_);
    // Expired entries go first. If the map is still full of live ones it is emptied, which costs
    // those accounts one more database lookup each. Only tokens the database confirmed are stored.
    if (tokens_.size() >= kMaxTokensKept) {
        for (auto it = tokens_.begin(); it != tokens_.end();)
            it = it->second.until <= now ? tokens_.erase(it) : std::next(it);
        if (tokens_.size() >= kMaxTokensKept)
            tokens_.clear();
    }
    tokens_[phone] = {tokenHash, now + limits_.tokenCacheMillis};
    return true;
}

HttpResponse FriendMatches::create(const Caller& caller, const HttpRequest& request,
                                   const std::string& flagPattern, const std::string& flagColor) {
    const std::string address = clientKey(request, trustedProxyHeader_);
    // Both allowances are looked at before either is taken, so a refusal for the address does not
    // cost the account one of its rooms.
    if (!roomsPerAccount_.available(caller.phone) || !roomsPerAddress_.available(address))
        return tooMany();
    roomsPerAccount_.tryTake(caller.phone);
    roomsPerAddress_.tryTake(address);
    auto account = storage_.findAccount(caller.phone, weekIndex(clock_.nowUnixSeconds()));
    FriendRoom room;
    room.createdMillis = room.usedMillis = caller.now;
    takeSeat(room.seat(1), caller.phone, caller.now, account, flagPattern, flagColor);
    // A taken code is drawn again; with 31^6 codes that is rare, and a few tries are plenty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        room.code = newRoomCode();
        // insert() fails on a code already in use, and the loop then draws another for the same
        // room. The creator holds seat 1 and there are no moves yet.
        if (rooms_.insert(room))
            return stateAnswer(stateOf(room, 1, 0, caller.now));
    }
    throw StorageError("no free room code found");
}

HttpResponse FriendMatches::join(const Caller& caller, const std::string& typed, const HttpRequest& request,
                                 const std::string& flagPattern, const std::string& flagColor) {
    const std::string address = clientKey(request, trustedProxyHeader_);
    // This only looks at the allowances. They are spent further down, when the join turns out to
    // name no room, so successful joins cost nothing here.
    if (!unknownJoinsPerAccount_.available(caller.phone) || !unknownJoinsPerAddress_.available(address))
        return tooMany();
    auto code = normaliseRoomCode(typed);
    auto account = storage_.findAccount(caller.phone, weekIndex(clock_.nowUnixSeconds()));
    bool full = false;
    auto room = !code ? std::nullopt : change(*code, caller.now, [&](FriendRoom& r) {
        // Seat 2 is given only in a waiting room, and not to the creator, who would otherwise play
        // against themselves.
        if (r.status == RoomStatus::Waiting && r.seat(1).phone != caller.phone) {
            takeSeat(r.seat(2), caller.phone, caller.now, account, flagPattern, flagColor);
            r.status = RoomStatus::Playing;
            // The lowest random bit picks the seat that begins: even gives seat 1, odd gives seat
            // 2.
            r.first = secureRandomBits() % 2 == 0 ? 1 : 2;
            r.seed = secureRandomBits() & 0x7fffffff;  // an integer every client reads exactly
            // The games load the match now: its first turn begins when both are ready, or at the latest.
            r.begun = false;
            // The creator may have said ready while still alone in the room. Only readiness since
            // the join counts.
            r.seat(1).ready = r.seat(2).ready = false;
            // Lies in the future until the match begins: it is the latest start, which markReady()
            // may bring forward and at which catchUp() begins the match by itself.
            r.turnStartedMillis = caller.now + FriendRoom::kReadyMillis;
            // The creator's game may be between two polls: it has half the away time to show up.
            r.seat(1).seenMillis = std::max(r.seat(1).seenMillis, caller.now - FriendRoom::kAwayMillis / 2);
            // The higher version is what lets the creator's parked poll be answered with the new
            // opponent.
            ++r.version;
            return Edit::Save;
        }
        // A repeated join by the player in seat 2 is not an error: the room stays as it is and
        // they get its state again. Anyone else, including the creator, is refused below.
        full = r.seatOf(caller.phone) != 2;
        return Edit::Keep;
    });
    // Both a malformed code and a code without a room end here and use up one guess of the account
    // and one of the address.
    if (!room) {
        unknownJoinsPerAccount_.tryTake(caller.phone);
        unknownJoinsPerAddress_.tryTake(address);
        return noSuchRoom();
    }
    // To an outsider an ended room looks the same as a missing one.
    if (full)
        return hasEnded(room->status) ? noSuchRoom() : notInRoom();
    // Only the holder of seat 2 gets this far, whether newly seated or repeating the join.
    return stateAnswer(stateOf(*room, 2, 0, caller.now));
}

// The poll is listed before the room is read: a change announced in between completes it.
HttpResponse FriendMatches::wait(const Caller& caller, const std::string& code, int64_t after,
                                 int64_t version) {
    // The seat must be known before the poll can be listed, so the room is read once without
    // changing it.
    auto found = rooms_.find(code);
    if (!found)
        return noSuchRoom();
    const int seat = found->seatOf(caller.phone);
    if (seat == 0)
        return notInRoom();
    // Drawn before the answer exists, because both callbacks capture it to take their own entry
    // off the list.
    uint64_t id = 0;
    {
        std::lock_guard lock(waitersMutex_);
        id = nextWaiter_++;
    }
    auto answer = std::make_shared<DeferredAnswer>(
        limits_.holdMillis,
        [this, code, seat, after, id] {
            // Taken off the list first, so a change announced while this answer is being built no
            // longer finds the poll.
            forgetWaiter(code, id);
            // Read afresh: the caller's time is as old as the poll by now.
            const int64_t now = clock_.unixMillis();
            auto room = change(code, now, [seat, now](FriendRoom& r) {
                // The larger value is kept, so a later sighting already stored is not moved back,
                // which would make the player look away for longer.
                r.seat(seat).seenMillis = std::max(r.seat(seat).seenMillis, now);
                return Edit::Save;
            });
            return room ? stateAnswer(stateOf(*room, seat, after, now)) : noSuchRoom();
        },
        // On the serving thread as the connection closes: a failing database must not end the thread.
        [this, code, seat, id] {
            // The player was there until the connection closed, so their absence is counted from
            // this moment.
            forgetWaiter(code, id);
            try {
                rooms_.seen({{code, seat}}, clock_.unixMillis());
            } catch (const std::exception& e) {
                failures_.note("a match between friends", e.what());
            }
        });
    {
        std::lock_guard lock(waitersMutex_);
        // From here on another thread may complete the answer, even before this method returns.
        waiters_[code].push_back({id, seat, after, version, answer});
    }
    std::optional<FriendRoom> room;
    try {
        // Marks the player as present and the room as used. The version it returns tells below
        // whether the poll has to wait at all.
        room = change(code, caller.now, [seat, &caller](FriendRoom& r) {
            r.seat(seat).seenMillis = std::max(r.seat(seat).seenMillis, caller.now);
            r.usedMillis = caller.now;
            return Edit::Save;
        });
    } catch (...) {
        // Without this a failed request would leave its poll on the list, and hasParkedPoll()
        // would go on calling the player present.
        forgetWaiter(code, id);
        throw;
    }
    // A poll waits only while the client is up to date. With version=5 sent, a room at 6 is
    // answered now and a room at 5 parks the poll. An ended room is answered at any version, as
    // nothing more will come.
    if (!room || room->version > version || hasEnded(room->status)) {
        forgetWaiter(code, id);
        // roomChanged() may have completed this same answer in the meantime, so complete() has to
        // bear a second call.
        answer->complete(room ? stateAnswer(stateOf(*room, seat, after, caller.now)) : noSuchRoom());
    }
    HttpResponse parked;
    parked.deferred = std::move(answer);
    return parked;
}

HttpResponse FriendMatches::move(const Caller& caller, const std::string& code, int64_t n, int64_t line) {
    int seat = 0;
    // An empty body stands for "not refused" after the edit, so each refusal set in the edit must
    // carry a body.
    HttpResponse refusal;
    auto room = change(code, caller.now, [&](FriendRoom& r) {
        seat = r.seatOf(caller.phone);
        if (seat == 0) {
            refusal = notInRoom();
            return Edit::Keep;
        }
        r.seat(seat).seenMillis = std::max(r.seat(seat).seenMillis, caller.now);
        r.usedMillis = caller.now;
        const auto count = static_cast<int64_t>(r.moves.size());
        // Tested before the status, so a client that lost the answer to the match's last move can
        // send it again and still get the state. With 3 moves made, n=3 with the same seat and
        // line is a repeat, n=4 is the next move, and n=5 or another line for n=3 gets the
        // wrong-number answer. A move made by timeout never passes for the player's own.
        if (n >= 1 && n <= count) {
            const RefereeMove& made = r.moves[static_cast<size_t>(n - 1)];
            if (made.seat == seat && made.line == line && !made.timedOut)
                return Edit::Save;  // a repeat of a move already applied: answered, not applied again
        }
        if (r.status != RoomStatus::Playing)
            refusal = noSuchRoom();
        else if (!r.begun)
            refusal = codeAnswer(409, errors::kNotYourTurn, "the first turn has not begun");
        else if (n != count + 1)
            refusal = codeAnswer(409, errors::kWrongMoveNumber, "n is not the next move's number");
        else {
            switch (r.play(seat, static_cast<int>(line), false, caller.now)) {
                case Verdict::Applied:
                    break;
                case Verdict::NotYourTurn:
                    refusal = codeAnswer(409, errors::kNotYourTurn, "not your turn");
                    break;
                case Verdict::IllegalLine:
                    refusal = codeAnswer(409, errors::kIllegalLine, "not a free line of the board");
                    break;
                case Verdict::Over:
                    refusal = noSuchRoom();
                    break;
            }
        }
        // Saved even when the move is refused, because the player was seen and the room was used.
        return Edit::Save;
    });
    if (!room)
        return noSuchRoom();
    if (!refusal.body.empty())
        return refusal;
    // Move n has index n - 1, so the answer lists the caller's own move and those that followed
    // it. For n=4 it starts at index 3.
    return stateAnswer(stateOf(*room, seat, n - 1, caller.now));
}

HttpResponse FriendMatches::leave(const Caller& caller, const std::string& code) {
    int seat = 0;
    auto room = change(code, caller.now, [&](FriendRoom& r) {
        seat = r.seatOf(caller.phone);
        if (seat == 0)
            return Edit::Keep;
        r.usedMillis = caller.now;
        // A waiting room holds only its creator, so it closes without a winner. Leaving a match in
        // play gives the win to the other seat, and leaving an ended room changes no result.
        if (r.status == RoomStatus::Waiting) {
            r.status = RoomStatus::Closed;
            ++r.version;
        } else if (r.status == RoomStatus::Playing) {
            r.resign(seat, "resign");
        }
        return Edit::Save;
    });
    if (!room)
        return noSuchRoom();
    if (seat == 0)
        return notInRoom();
    // Passing the number of moves as "after" leaves the list of moves empty: the caller only needs
    // the new status.
    return stateAnswer(stateOf(*room, seat, static_cast<int64_t>(room->moves.size()), caller.now));
}

HttpResponse FriendMatches::ready(const Caller& caller, const std::string& code) {
    int seat = 0;
    auto room = change(code, caller.now, [&](FriendRoom& r) {
        seat = r.seatOf(caller.phone);
        if (seat == 0)
            return Edit::Keep;
        r.seat(seat).seenMillis = std::max(r.seat(seat).seenMillis, caller.now);
        r.usedMillis = caller.now;
        // Starts the match when the other seat is ready too. The raised version then tells the
        // other player's poll.
        r.markReady(seat, caller.now);
        return Edit::Save;
    });
    if (!room)
        return noSuchRoom();
    if (seat == 0)
        return notInRoom();
    return stateAnswer(stateOf(*room, seat, static_cast<int64_t>(room->moves.size()), caller.now));
}

HttpResponse FriendMatches::record(const Caller& caller) {
    FriendRecord record = storage_.friendRecord(caller.phone);
    json body = {
        {"error_code", errors::kNone}, {"played", record.played}, {"won", record.won}, {"lost", record.lost}};
    return stateAnswer(body.dump());
}

// A finished match is counted before its room is saved: the players who hear of the end from the
// saved room find it in their records already.
std::optional<FriendRoom> FriendMatches::change(const std::string& code, int64_t now,
                                                const std::function<Edit(FriendRoom&)>& edit) {
    return rooms_.update(code, [&](FriendRoom& r) {
        // Copied before catchUp(), so a match that ends through time alone is also seen to go from
        // playing to finished.
        const FriendRoom before = r;
        r.catchUp(now);
        Edit done = edit(r);
        // The edit may have nothing to save while catchUp() changed the room, for instance by
        // expiring it. Keeping would lose that change.
        if (done == Edit::Keep && r.version != before.version)
            done = Edit::Save;
        if (done == Edit::Save)
            countIfFinished(before, r);
        return done;
    });
}

// Only the change that ended the match sees it go from playing to finished, on whichever server; the
// storage counts a match key once besides (a change whose room was then not saved may come again).
void FriendMatches::countIfFinished(const FriendRoom& before, const FriendRoom& after) {
    // Abandoned, expired and closed rooms have no winner and are not counted.
    if (before.status != RoomStatus::Playing || after.status != RoomStatus::Finished)
        return;
    const std::string& winner = after.seat(after.winner).phone;
    const std::string& loser = after.seat(after.winner == 1 ? 2 : 1).phone;
    // The creation time sets apart two rooms that have had the same code at different times. Code
    // K created at 5000 gives "K:5000".
    const std::string key = after.code + ":" + std::to_string(after.createdMillis);
    try {
        storage_.addFriendResult(key, winner, loser, clock_.nowUnixSeconds());
    } catch (const std::exception& e) {
        // Noted and not thrown, so a failure to count does not keep the end of the match from
        // being saved.
        failures_.note("counting a match between friends", e.what());
    }
}

// Does nothing when the poll is already off the list, so the timeout, the closed connection and
// roomChanged() may come in any order. An emptied list is removed, so waiters_ keeps no entry for
// rooms without polls.
void FriendMatches::forgetWaiter(const std::string& code, uint64_t id) {
    std::lock_guard lock(waitersMutex_);
    auto it = waiters_.find(code);
    if (it == waiters_.end())
        return;
    std::erase_if(it->second, [id](const Waiter& w) { return w.id == id; });
    if (it->second.empty())
        waiters_.erase(it);
}

// The room's polls on this server that have not seen this version are answered with it.
void FriendMatches::roomChanged(const FriendRoom& room) {
    const int64_t now = clock_.unixMillis();
    // Polls are collected under the lock and answered after it is released: stateOf() locks
    // waitersMutex_ again through hasParkedPoll(), which would deadlock.
    std::vector<Waiter> answered;
    {
        std::lock_guard lock(waitersMutex_);
        auto it = waiters_.find(room.code);
        if (it == waiters_.end())
            return;
        std::erase_if(it->second, [&](const Waiter& w) {
            // A version the client already has does not wake it, so hearing of the same change
            // twice is harmless. The end of the room wakes every poll.
            if (room.version <= w.version && !hasEnded(room.status))
                return false;
            answered.push_back(w);
            return true;
        });
        if (it->second.empty())
            waiters_.erase(it);
    }
    for (const Waiter& w : answered)
        w.answer->complete(stateAnswer(stateOf(room, w.seat, w.after, now)));
}

// Knows only the polls of this server; players polling elsewhere show through their seat's
// seenMillis. The caller must not hold waitersMutex_.
bool FriendMatches::hasParkedPoll(const std::string& code, int seat) const {
    std::lock_guard lock(waitersMutex_);
    auto it = waiters_.find(code);
    if (it == waiters_.end())
        return false;
    for (const Waiter& w : it->second) {
        if (w.seat == seat)
            return true;
    }
    return false;
}

size_t FriendMatches::parkedPolls() const {
    std::lock_guard lock(waitersMutex_);
    size_t count = 0;
    for (const auto& [code, list] : waiters_)
        count += list.size();
    return count;
}

void FriendMatches::tick() {
    std::lock_guard tickLock(tickMutex_);
    const int64_t now = clock_.unixMillis();
    // The second test is for a clock set back, which would otherwise stop the marking until it had
    // caught up. With 1000 ms and a last marking at 10000, a tick at 10999 skips it, while 11000
    // and 9000 both do it.
    if (now - lastPresence_ >= limits_.presenceMillis || now < lastPresence_) {
        std::vector<std::pair<std::string, int>> present;
        {
            std::lock_guard lock(waitersMutex_);
            for (const auto& [code, list] : waiters_) {
                for (const Waiter& w : list)
                    present.emplace_back(code, w.seat);
            }
        }
        if (!present.empty())
            rooms_.seen(present, now);
        // Set only after seen() returned: if that throws, the next tick tries again.
        lastPresence_ = now;
    }
    // change() itself applies the turns, absences and expiry that are due. The edit only decides
    // whether an ended room has been kept long enough.
    for (const std::string& code : rooms_.due(now))
        change(code, now, [now](FriendRoom& r) { return r.forgotten(now) ? Edit::Remove : Edit::Save; });
}

std::string FriendMatches::stateOf(const FriendRoom& room, int seat, int64_t after, int64_t now) const {
    json players = json::array();
    for (int s = 1; s <= 2; ++s) {
        const FriendSeat& held = room.seat(s);
        // Seat 2 is empty until someone joins, so a waiting room lists one player.
        if (held.phone.empty())
            continue;
        players.push_back({{"seat", s},
                           {"userName", held.userName},
                           {"flagPattern", held.flagPattern},
                           {"flagColor", held.flagColor}});
    }
    json body = {{"error_code", errors::kNone},
                 {"room", room.code},
                 {"seat", seat},
                 {"status", statusName(room.status)},
                 {"version", room.version},
                 {"width", FriendMatchReferee::kWidth},
                 {"height", FriendMatchReferee::kHeight},
                 {"players", players},
                 {"moveCount", room.moves.size()}};
    // Before the join there is no first player and no seed, so the fields of the match are left
    // out.
    if (room.status == RoomStatus::Waiting)
        return body.dump();
    const FriendMatchReferee match = room.referee();
    json moves = json::array();
    // "after" is the number of moves the client has. With 5 moves and after=2 the list holds moves
    // 3, 4 and 5; a value past the end gives an empty list.
    for (size_t i = static_cast<size_t>(std::max<int64_t>(after, 0)); i < room.moves.size(); ++i) {
        const RefereeMove& m = room.moves[i];
        moves.push_back({{"n", i + 1}, {"seat", m.seat}, {"line", m.line}, {"timedOut", m.timedOut}});
    }
    body["first"] = room.first;
    body["turn"] = match.Turn();
    body["turnMillisLeft"] = room.turnMillisLeft(now);
    body["moves"] = moves;
    body["boxes"] = {match.Boxes(1), match.Boxes(2)};
    body["seed"] = room.seed;
    json away = json::array();
    for (int s = 1; s <= 2; ++s)
        away.push_back(hasParkedPoll(room.code, s) ? 0 : room.awayMillis(s, now));
    body["awayMillis"] = away;
    body["ready"] = {room.seat(1).ready, room.seat(2).ready};
    body["begun"] = room.begun;
    // An abandoned match has a result with winner 0. Closed and expired rooms have none.
    if (room.status == RoomStatus::Finished || room.status == RoomStatus::Abandoned) {
        body["result"] = {{"winner", room.status == RoomStatus::Finished ? room.winner : 0},
                          {"reason", room.reason},
                          {"boxes", {match.Boxes(1), match.Boxes(2)}}};
    }
    return body.dump();
}

}  // namespace dcserver
