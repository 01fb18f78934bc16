// The friend-match requests and the long poll.
#include "online/FriendRoomClient.h"

#include <algorithm>

#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace {

// Turns calls such as Create, Join and Move into HTTP posts held in pending_, and moves them
// forward from Update, which nothing here works without. Update hands finished or overdue requests
// to Finish, which sorts them into Answered or Failed. A readable room answer passes through
// TakeState, which hands on its moves and then replaces state_. Create and Join switch polling_
// on, and each answered wait starts the next one. Lost wait, move and ready requests are repeated
// through countdown timers, while other failures end in onRefused. Callbacks run inside Update and
// may send new requests.
constexpr size_t kMaxAnswerBytes = 64 * 1024;  // a whole match's state is a few kilobytes
constexpr const char* kRoomGone = "6004";
constexpr const char* kNotAPlayer = "6005";
constexpr const char* kWrongToken = "1001";
constexpr const char* kBadRequest = "1000";

}  // namespace

// A request on its way. elapsed grows by the seconds given to Update, and the request is given up
// once it exceeds limit.
struct FriendRoomClient::Pending {
    Request request;
    eng::HttpTransfer transfer;
    double elapsed = 0;
    double limit = 0;
};

FriendRoomClient::FriendRoomClient(eng::HttpClient& http, std::string baseUrl, Account account)
    : http_(http), baseUrl_(std::move(baseUrl)), account_(std::move(account)) {}

// Defined here because destroying pending_ needs the complete Pending type, which the header only
// declares.
FriendRoomClient::~FriendRoomClient() = default;

// The name is also the last part of the request's address, so a wait goes to baseUrl_ +
// "friend/wait". Changing a name changes what is asked of the server.
const char* FriendRoomClient::NameOf(Request request) {
    switch (request) {
        case Request::Create:
            return "create";
        case Request::Join:
            return "join";
        case Request::Wait:
            return "wait";
        case Request::Move:
            return "move";
        case Request::Leave:
            return "leave";
        case Request::Ready:
            return "ready";
        case Request::Record:
            return "record";
    }
    return "";
}

void FriendRoomClient::Send(Request request, std::vector<std::pair<std::string, std::string>> fields) {
    std::vector<std::pair<std::string, std::string>> form = {{"User-Agent", RegistrationManager::kUserAgent},
                                                             {"phoneNumber", account_.phoneNumber},
                                                             {"token", account_.token}};
    form.insert(form.end(), fields.begin(), fields.end());
    eng::HttpRequest http;
    http.method = eng::HttpMethod::Post;
    http.url = baseUrl_ + "friend/" + NameOf(request);
    http.headers = {{"User-Agent", RegistrationManager::kUserAgent}};
    http.body = eng::UrlEncoding::form(form);
    http.maxResponseBytes = kMaxAnswerBytes;
    http.maxRedirects = 0;  // the body carries the token: this address or none
    auto pending = std::unique_ptr<Pending>(new Pending{request, eng::HttpTransfer(http_, http)});
    // The limit is fixed at sending, so a later change of the time-out settings affects new
    // requests only.
    pending->limit = request == Request::Wait ? waitTimeOut : requestTimeOut;
    pending_.push_back(std::move(pending));
}

void FriendRoomClient::SetFlag(std::string pattern, std::string color) {
    flagPattern_ = std::move(pattern);
    flagColor_ = std::move(color);
}

void FriendRoomClient::Create() {
    // Resets applied_ to 0 first, so that the new room's moves are counted from 1 again.
    Close();
    Send(Request::Create, flagPattern_.empty()
                              ? std::vector<std::pair<std::string, std::string>>{}
                              : std::vector<std::pair<std::string, std::string>>{
                                    {"flagPattern", flagPattern_}, {"flagColor", flagColor_}});
}

bool FriendRoomClient::Join(const std::string& typedCode) {
    const std::string code = NormalizeRoomCode(typedCode);
    // Checked before Close(), so a mistyped code leaves the current room and its long poll
    // untouched.
    if (code.empty())
        return false;
    Close();
    std::vector<std::pair<std::string, std::string>> fields = {{"room", code}};
    if (!flagPattern_.empty()) {
        fields.emplace_back("flagPattern", flagPattern_);
        fields.emplace_back("flagColor", flagColor_);
    }
    Send(Request::Join, std::move(fields));
    return true;
}

void FriendRoomClient::Ready() {
    if (readySent_ || !state_.Playing())
        return;
    readySent_ = true;
    readyRetryIn_ = -1;
    Send(Request::Ready, {{"room", state_.room}});
}

// Sends the line under the number after the last known move: with moveCount 6 it goes out as n =
// 7. lastLine_ then blocks further lines until the move is answered or refused, and a lost answer
// keeps the block during the retry.
bool FriendRoomClient::Move(int line) {
    if (!state_.Playing() || !state_.begun || state_.turn != state_.seat || lastLine_)
        return false;
    lastLine_ = line;
    lastMoveN_ = state_.moveCount + 1;
    moveRetryIn_ = -1;
    Send(Request::Move,
         {{"room", state_.room}, {"n", std::to_string(lastMoveN_)}, {"line", std::to_string(line)}});
    return true;
}

bool FriendRoomClient::MoveInFlight() const {
    return lastLine_.has_value();
}

void FriendRoomClient::Leave() {
    if (state_.room.empty())
        return;
    const std::string room = state_.room;
    polling_ = false;
    waitRetryIn_ = -1;
    lastLine_.reset();
    moveRetryIn_ = -1;
    // Record requests do not concern the room, so they survive. Dropping a pending wait here also
    // keeps its late answer from being processed after leaving.
    std::erase_if(pending_, [](const auto& p) { return p->request != Request::Record; });
    Send(Request::Leave, {{"room", room}});
}

void FriendRoomClient::FetchRecord() {
    Send(Request::Record, {});
}

void FriendRoomClient::Close() {
    std::erase_if(pending_, [](const auto& p) { return p->request != Request::Record; });
    state_ = FriendRoomState{};
    applied_ = 0;
    polling_ = false;
    waitRetryIn_ = -1;
    lastLine_.reset();
    moveRetryIn_ = -1;
    readySent_ = false;
    readyRetryIn_ = -1;
    // Set directly rather than through SetConnected, so that closing a room does not call
    // onConnection.
    connected_ = true;
}

size_t FriendRoomClient::RequestsInFlight() const {
    return pending_.size();
}

// Keeps at most one long poll in pending_, and does nothing once polling has stopped, so callers
// need not check either.
void FriendRoomClient::StartWait() {
    if (!polling_ || state_.room.empty())
        return;
    const bool waiting = std::any_of(pending_.begin(), pending_.end(),
                                     [](const auto& p) { return p->request == Request::Wait; });
    if (waiting)
        return;
    // After lost answers the first poll is answered at once (any version is newer than 0), so that the
    // player learns that the server is back even while nothing changes in the room.
    const int64_t version = connected_ ? state_.version : 0;
    Send(Request::Wait,
         {{"room", state_.room}, {"after", std::to_string(applied_)}, {"version", std::to_string(version)}});
}

void FriendRoomClient::Update(double seconds, uint64_t frame) {
    // Runs before the loop below, so that a transfer completed by this call is handled in the same
    // frame.
    http_.update(frame);
    // Finished ones are taken out first: their callbacks may start new requests.
    std::vector<std::unique_ptr<Pending>> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        (*it)->elapsed += seconds;
        if ((*it)->transfer.finished() || (*it)->elapsed > (*it)->limit) {
            done.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& pending : done)
        Finish(*pending);
    // A negative timer means nothing is scheduled. With a delay of 1 and frames of 0.4 s it goes
    // 0.6, 0.2, -0.2: it fires once on crossing zero and is then already switched off.
    if (waitRetryIn_ >= 0 && (waitRetryIn_ -= seconds) < 0)
        StartWait();
    if (readyRetryIn_ >= 0 && (readyRetryIn_ -= seconds) < 0) {
        // Ready() returns at once while readySent_ is set, so the flag must be cleared for the
        // repeat. If play has ended meanwhile, Ready() sends nothing.
        readySent_ = false;
        Ready();
    }
    // Repeats the stored number instead of working it out again. If the server took move 7 but its
    // answer was lost, a poll may have raised moveCount to 7 already, and moveCount + 1 would turn
    // the repeat into move 8.
    if (moveRetryIn_ >= 0 && (moveRetryIn_ -= seconds) < 0 && lastLine_ && state_.Playing()) {
        Send(
            Request::Move,
            {{"room", state_.room}, {"n", std::to_string(lastMoveN_)}, {"line", std::to_string(*lastLine_)}});
    }
}

void FriendRoomClient::Finish(Pending& pending) {
    // A transfer that finishes in the very frame its limit passes still counts as answered; no
    // response is left for overdue ones.
    const eng::HttpResponse* response = pending.transfer.finished() ? pending.transfer.response() : nullptr;
    if (response == nullptr) {
        eng::Log::warning("friend match: no answer to ", NameOf(pending.request), " within ", pending.limit,
                          " s");
        Failed(pending, "", true);
        return;
    }
    if (!response->transportOk()) {
        eng::Log::warning("friend match: ", NameOf(pending.request), " failed: ", response->error);
        Failed(pending, "", true);
        return;
    }
    const std::string code = RegistrationManager::ReadErrorCode(response->body);
    // A refusal can arrive with a successful HTTP status, so the body's code counts too. No code
    // or "0" means success.
    if (response->httpError() || (!code.empty() && code != "0")) {
        eng::Log::warning("friend match: ", NameOf(pending.request), " refused with status ",
                          response->status, " and code \"", code, "\"");
        // A server or gateway fault without a code of ours is lost like a broken connection.
        Failed(pending, code, response->status >= 500 && code.empty());
        return;
    }
    Answered(pending, response->body);
}

void FriendRoomClient::Answered(Pending& pending, const std::string& body) {
    SetConnected(true);
    if (pending.request == Request::Record) {
        if (std::optional<FriendRecord> record = FriendRecord::Parse(body); record && onRecord)
            onRecord(*record);
        else if (!record && onRefused)
            onRefused(pending.request, "");
        return;
    }
    std::optional<FriendRoomState> state = FriendRoomState::Parse(body);
    if (!state) {
        eng::Log::warning("friend match: the answer to ", NameOf(pending.request), " is no room state");
        Failed(pending, "", true);
        return;
    }
    // Cleared before TakeState, so that an onState handler can already send the next line with
    // Move().
    if (pending.request == Request::Move)
        lastLine_.reset();
    // Must precede TakeState, which switches polling off again if the room has already ended.
    if (pending.request == Request::Create || pending.request == Request::Join)
        polling_ = true;
    TakeState(*state);
    if (pending.request == Request::Wait || pending.request == Request::Create ||
        pending.request == Request::Join)
        StartWait();
}

// With transport set, the outcome is unknown and wait, move and ready are scheduled again. A lost
// create, join, leave or record is not repeated: it falls through to onRefused with an empty code.
void FriendRoomClient::Failed(Pending& pending, const std::string& code, bool transport) {
    if (transport) {
        SetConnected(false);
        if (pending.request == Request::Wait && polling_) {
            waitRetryIn_ = retryDelay;
            return;
        }
        if (pending.request == Request::Move && lastLine_) {
            moveRetryIn_ = retryDelay;  // the same n again: the server never applies it twice
            return;
        }
        if (pending.request == Request::Ready) {
            readyRetryIn_ = retryDelay;
            return;
        }
    } else {
        SetConnected(true);
    }
    if (pending.request == Request::Move)
        lastLine_.reset();
    if (pending.request == Request::Wait) {
        // A room that has gone, or an account the server does not take, will not come back.
        if (code == kRoomGone || code == kNotAPlayer || code == kWrongToken || code == kBadRequest) {
            polling_ = false;
            if (!state_.room.empty() && !state_.Ended()) {
                // Changed in place without calling onState; the caller hears of it through
                // onRefused below.
                state_.status = "expired";  // the room cannot be followed any more: it is over here
            }
        } else if (polling_) {
            // Other refusals are reported too, but the poll goes on after the delay.
            waitRetryIn_ = retryDelay;
        }
    }
    if (onRefused)
        onRefused(pending.request, code);
}

// Moves are handed on before state_ is replaced, so State() still shows the previous state inside
// onMove.
void FriendRoomClient::TakeState(const FriendRoomState& state) {
    // An older answer overtaken by a newer one still brings its moves, but not its view of the room.
    const bool fresh = state_.room.empty() || state.room != state_.room || state.version >= state_.version;
    for (const FriendMove& move : state.moves) {
        // With applied_ at 4, an answer carrying moves 4, 5 and 7 hands on only 5; the next wait
        // then asks for moves after 5.
        if (move.n != applied_ + 1)
            continue;  // already handed on, or a gap that the next `wait` with this `after` fills
        applied_ = move.n;
        if (onMove)
            onMove(move);
    }
    if (!fresh)
        return;
    // An answer with the same version and status, as after a reconnecting poll, refreshes state_
    // without calling onState.
    const bool changed =
        state_.room != state.room || state.version != state_.version || state_.status != state.status;
    state_ = state;
    if (state_.Ended())
        polling_ = false;
    if (changed && onState)
        onState(state_);
}

void FriendRoomClient::SetConnected(bool connected) {
    // Reports changes only, so repeated failures give a single onConnection(false).
    if (connected == connected_)
        return;
    connected_ = connected;
    if (onConnection)
        onConnection(connected);
}
