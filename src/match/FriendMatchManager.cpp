// A friend's match through the account server.
#include "match/FriendMatchManager.h"

#include <algorithm>

#include "board/LineBoard.h"
#include "data/ORMLayer.h"
#include "match/GameplayManager.h"
#include "online/RegistrationManager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "shell/LoadingSceneManager.h"
#include "shell/musicManager.h"
#include "ui/LanguageManager.h"

namespace {

// Carries a match against a person on another device through a room on the account server. One
// FriendRoomClient does the talking, and its callbacks move a phase from Connecting through
// Waiting and Meeting to Playing, or to Failed. Lines reported by the server are queued and drawn
// in order once the board can take them, while the player's own go out through OfferLine. The
// update method has to run every frame: it drives the client, empties the queue and notices a
// match that was left or a connection that stays lost. Server seats become local sides, so each
// device shows its own player as PlayerOne.
constexpr const char* kStartMatch = "StartFriendMatch";
constexpr const char* kMatchScene = "mainGame";

// The armies by seat, so that both devices field the same two armies on the same seats.
constexpr std::array<ArmyType, 2> kSeatArmies{ArmyType::Vikings, ArmyType::Ninjas};

// The flag the server names for the friend, or one unlike the player's when this game has no such flag.
Flag FriendFlag(const FriendPlayer* player, const Flag& mine) {
    if (ORMLayer::instance == nullptr) {
        return mine;
    }
    std::vector<Flag> flags = ORMLayer::instance->GetFlags();
    if (player != nullptr) {
        // The server describes a flag by pattern and colour, so the row id plays no part; the
        // result may equal the player's own flag.
        for (const Flag& f : flags) {
            if (f.flagPattern == player->flagPattern && f.flagColor == player->flagColor) {
                return f;
            }
        }
    }
    // Without a match, the first flag with another id keeps the two sides apart. If the table
    // holds nothing but the player's flag, or is empty, both sides show the same one.
    for (const Flag& f : flags) {
        if (f.id != mine.id) {
            return f;
        }
    }
    return mine;
}

// The player's own flag, as the profile names it (the default flag when it cannot be read).
Flag PlayersFlag() {
    Flag mine;
    try {
        if (ORMLayer::instance != nullptr) {
            if (auto profile = ORMLayer::instance->GetProfile(false)) {
                mine = ORMLayer::instance->GetFlagById(profile->flagId);
            }
        }
    } catch (const std::exception& e) {
        eng::Log::warning("friend match: the player's flag could not be read: ", e.what());
    }
    return mine;
}

// Turns a refusal code into the text shown to the player; a code not listed here reads as no
// server.
TextType ProblemOf(const std::string& code) {
    if (code == "6004") {
        return TextType::Friend_NoRoom;
    }
    if (code == "6005") {
        return TextType::Friend_RoomFull;
    }
    if (code == "6006") {
        return TextType::Friend_TooMany;
    }
    return TextType::Friend_NoServer;
}

}  // namespace

// The node hangs under the persistent root, so the room outlives the scene change made by
// StartMatch. The dereference at the end relies on addComponent having run awake, which claims the
// instance.
FriendMatchManager& FriendMatchManager::Get() {
    if (instance == nullptr) {
        eng::Engine::current()
            .scenes()
            .persistentRoot()
            .createChild("FriendMatchManager")
            .addComponent<FriendMatchManager>();
    }
    return *instance;
}

void FriendMatchManager::awake() {
    claimInstance(this);
}

void FriendMatchManager::start() {
    // With no GameplayManager yet, nothing is linked here and StartMatch makes the connection
    // later.
    if (GameplayManager::instance != nullptr) {
        Connect(*GameplayManager::instance);
    }
}

void FriendMatchManager::onDestroy() {
    releaseInstance(this);
}

void FriendMatchManager::Connect(GameplayManager& gameplay) {
    // Remembered so that StartMatch can tell whether the current GameplayManager is the one
    // already linked.
    linked_ = &gameplay;
    linesLink_ = gameplay.friendLines.attach(*this);
    finishedLink_ = gameplay.onBattleFinished.subscribe(
        [this](PlayersSide winner, bool fromResignMode) { MatchEndedHere(winner, fromResignMode); });
}

FriendRoomClient& FriendMatchManager::client() {
    // Built on first use. The number and token are read at that moment and handed over once, so a
    // later change of account is not passed on from here.
    if (client_ == nullptr) {
        RegistrationManager& account = RegistrationManager::Get();
        const std::string number = account.GrabMobileNumber();
        client_ = std::make_unique<FriendRoomClient>(eng::HttpClient::shared(), account.baseUrl,
                                                     FriendRoomClient::Account{number, account.GetToken()});
        client_->onState = [this](const FriendRoomState& state) { OnState(state); };
        // A move is only stored, because it can arrive while the turn is switching or the scene is
        // loading; ApplyQueuedLines draws it later.
        client_->onMove = [this](const FriendMove& move) { queue_.push_back(move); };
        client_->onRefused = [this](FriendRoomClient::Request request, const std::string& code) {
            OnRefused(request, code);
        };
        client_->onConnection = [this](bool connected) { OnConnection(connected); };
        client_->onRecord = [this](const FriendRecord& record) {
            record_ = record;
            recordVersion_ += 1;
        };
    }
    return *client_;
}

// Gives an empty state while there is no client, so callers can read it before any room was asked
// for.
const FriendRoomState& FriendMatchManager::room() const {
    static const FriendRoomState none;
    return client_ != nullptr ? client_->State() : none;
}

std::string FriendMatchManager::RoomLink() const {
    if (webPage.empty() || room().room.empty()) {
        return "";
    }
    return webPage + "?room=" + room().room;
}

void FriendMatchManager::SetPhase(Phase phase) {
    phase_ = phase;
    onChanged.raise();
}

void FriendMatchManager::Fail(TextType why) {
    // A start may still be pending from Meeting; without the cancel, StartMatch would run after
    // the failure was shown.
    cancelInvoke(kStartMatch);
    problem_ = why;
    SetPhase(Phase::Failed);
}

void FriendMatchManager::CreateRoom() {
    // Clearing this allows one registration attempt for the new request. An empty joining_ tells
    // Registered to repeat Create rather than Join.
    registered_ = false;
    joining_.reset();
    queue_.clear();
    // The phase changes before the request goes out, since OnState ignores whatever arrives in
    // Idle or Failed.
    SetPhase(Phase::Connecting);
    SendFlag();
    client().Create();
}

void FriendMatchManager::SendFlag() {
    const Flag mine = PlayersFlag();
    client().SetFlag(mine.flagPattern, mine.flagColor);
}

bool FriendMatchManager::JoinRoom(const std::string& typedCode) {
    const std::string code = NormalizeRoomCode(typedCode);
    // An unusable code is turned down before anything is touched, so the current phase and queue
    // stay as they were.
    if (code.empty()) {
        return false;
    }
    registered_ = false;
    joining_ = code;
    queue_.clear();
    SetPhase(Phase::Connecting);
    SendFlag();
    return client().Join(code);
}

void FriendMatchManager::Cancel() {
    cancelInvoke(kStartMatch);
    if (client_ != nullptr) {
        // Inside a room the departure is announced with Leave; otherwise the client is simply
        // closed.
        if (client_->InRoom()) {
            client_->Leave();
        } else {
            client_->Close();
        }
    }
    queue_.clear();
    // From Idle on, OnState ignores room states, so a late answer cannot start the cancelled
    // match.
    SetPhase(Phase::Idle);
}

void FriendMatchManager::FetchRecord() {
    client().FetchRecord();
}

// The server knows no such account (it was never registered): the normal profile update with the
// player's name registers it, and the room is asked for again once.
void FriendMatchManager::Registered(bool ok) {
    if (!ok) {
        Fail(TextType::Friend_NoServer);
        return;
    }
    if (joining_) {
        client().Join(*joining_);
    } else {
        client().Create();
    }
}

void FriendMatchManager::OnRefused(FriendRoomClient::Request request, const std::string& code) {
    using Request = FriendRoomClient::Request;
    if (request == Request::Create || request == Request::Join) {
        if (code == "1001" && !registered_) {
            // Set before the profile update is sent, so a second 1001 after it falls through to
            // Fail instead of registering again without end.
            registered_ = true;
            std::string name = "Player";
            if (ORMLayer::instance != nullptr) {
                if (auto profile = ORMLayer::instance->GetProfile(false);
                    profile && !profile->nickname.empty()) {
                    name = profile->nickname;
                }
            }
            eng::Log::info("friend match: registering the account on the server first");
            startRoutine(RegistrationManager::Get().CallUpdateUserProfile(
                {{"fields", "user_name"}, {"values", name}}, [this](const std::string&) { Registered(true); },
                [this](const std::string&) { Registered(false); }, false));
            return;
        }
        Fail(ProblemOf(code));
        return;
    }
    // A refused wait counts only when the client's state says the room has ended. During play that
    // finishes the match; before it, the player is told that the room closed.
    if (request == Request::Wait && client_ != nullptr && client_->State().Ended()) {
        if (phase_ == Phase::Playing) {
            MatchEndedOnServer(client_->State());
        } else if (phase_ != Phase::Idle) {
            Fail(TextType::Friend_RoomClosed);
        }
    }
}

void FriendMatchManager::OnConnection(bool connectedNow) {
    if (connectedNow) {
        // Only an unbroken silence counts towards the limit: two gaps of 20 s with an answer
        // between them count as 20, not 40.
        awayFor_ = 0;
    }
    onChanged.raise();
}

void FriendMatchManager::OnState(const FriendRoomState& state) {
    // Stamped for every state, because ShowTimeLeft subtracts the time passed since then from the
    // server's figure.
    stateArrivedAt_ = engine().clock().realTime();
    switch (phase_) {
        case Phase::Connecting:
        case Phase::Waiting:
            if (state.Waiting()) {
                SetPhase(Phase::Waiting);
            } else if (state.Playing()) {
                // Moving to Meeting first sends further Playing states to the next case, so the
                // start is scheduled once and its delay is not restarted.
                SetPhase(Phase::Meeting);
                invoke(kStartMatch, meetingSeconds, [this] { StartMatch(); });
            } else {
                Fail(TextType::Friend_RoomClosed);
            }
            break;
        case Phase::Meeting:
            if (state.Ended()) {
                Fail(TextType::Friend_RoomClosed);
            }
            break;
        case Phase::Playing:
            if (state.Ended()) {
                MatchEndedOnServer(state);
            } else {
                ShowTimeLeft(state);
            }
            break;
        case Phase::Idle:
        case Phase::Failed:
            break;
    }
}

// For the device on seat 2, seat 2 is PlayerOne and seat 1 is PlayerTwo; the friend's device sees
// the reverse.
PlayersSide FriendMatchManager::SideOf(int seat) const {
    return seat == room().seat ? PlayersSide::PlayerOne : PlayersSide::PlayerTwo;
}

GameplayManager::FriendMatchInfo FriendMatchManager::FriendInfo() const {
    const FriendRoomState& state = room();
    GameplayManager::FriendMatchInfo info;
    const FriendPlayer* other = state.PlayerOf(state.OtherSeat());
    info.name = other != nullptr && !other->userName.empty()
                    ? other->userName
                    : LanguageManager::Get().GetLanguageText(TextType::FreePlay_SecondPlayer).text;
    info.flag = FriendFlag(other, PlayersFlag());
    info.first = SideOf(state.first);
    info.seed = state.seed.value_or(0);
    return info;
}

void FriendMatchManager::StartMatch() {
    GameplayManager* gameplay = GameplayManager::instance;
    const FriendRoomState& state = room();
    // Checked again because meetingSeconds have passed since the start was scheduled.
    if (gameplay == nullptr || !state.Playing()) {
        Fail(TextType::Friend_RoomClosed);
        return;
    }
    if (linked_ != gameplay) {
        Connect(*gameplay);
    }
    const GameplayManager::FriendMatchInfo info = FriendInfo();
    FreePlaySetup setup;
    setup.size = BoardSize{state.width, state.height};
    setup.opponent = FreePlayOpponent::Friend;
    // Entry 0 is the local player's army. Seat 1 fields Vikings on both devices, so the device on
    // seat 2 gets Ninjas first and Vikings second.
    setup.armies = {kSeatArmies[static_cast<size_t>(state.seat == 1 ? 0 : 1)],
                    kSeatArmies[static_cast<size_t>(state.seat == 1 ? 1 : 0)]};
    setup.battle = true;
    // The setup and the friend's details are in place before the scene is loaded and before the
    // phase becomes Playing, as update treats Playing without a friend match as a match that was
    // left.
    gameplay->freePlay = setup;
    gameplay->friendMatch = info;
    gameplay->showTutorial = false;
    gameplay->comingFromPreviousScene = false;
    awayFor_ = 0;
    // Makes the first frame of BoardPlay count as an entry, which is what sends Ready.
    wasBoardPlay_ = false;
    SetPhase(Phase::Playing);
    if (!LoadingSceneManager::LoadScene(kMatchScene)) {
        // Without the scene there is no match, so the settings are withdrawn and a later match
        // does not begin as a friend's.
        gameplay->freePlay.reset();
        gameplay->friendMatch.reset();
        Fail(TextType::Friend_NoServer);
        return;
    }
    musicManager::Get().changeSceneMusicIfNeeded(kMatchScene);
}

bool FriendMatchManager::OfferLine(int x, int y, LineSide side) {
    if (client_ == nullptr || !queue_.empty()) {
        return false;  // the server's lines first: the board must stand as the server holds it
    }
    const FriendRoomState& state = client_->State();
    // Used only to turn a box and side into the server's single line number; nothing is drawn
    // here. ApplyQueuedLines does the reverse, so both need the room's width and height.
    LineBoard lines(state.width, state.height);
    return client_->Move(lines.LineOf(XY(x, y), side));
}

bool FriendMatchManager::LineOnItsWay() const {
    // Until the first turn's time runs on the server, no line is the player's to draw.
    return client_ != nullptr && (client_->MoveInFlight() || !queue_.empty() || !client_->State().begun);
}

void FriendMatchManager::update() {
    if (client_ == nullptr) {
        return;
    }
    // Runs before the phase is read, so a change made by one of the client's callbacks takes
    // effect in the same frame.
    client_->Update(engine().clock().unscaledDeltaTime(), engine().clock().frameCount());
    if (phase_ != Phase::Playing) {
        return;
    }
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->IsFriendMatch()) {
        // The match has been left for the menu.
        client_->Close();
        queue_.clear();
        SetPhase(Phase::Idle);
        return;
    }
    // Comes before the clock and the state check below: ShowTimeLeft shows nothing while a line is
    // waiting, and drawing a line can change gameState.
    ApplyQueuedLines();
    // The turn's bar follows the server's clock from the moment a turn is open on this board.
    const bool boardPlay = gameplay->gameState == GameState::BoardPlay;
    // True only on the frame in which BoardPlay is entered, so this runs once per entry and not
    // every frame.
    if (boardPlay && !wasBoardPlay_) {
        client_->Ready();  // the board is shown: the server may begin the first turn
        ShowTimeLeft(client_->State());
    }
    wasBoardPlay_ = boardPlay;
    const bool onBoard =
        gameplay->gameState == GameState::BoardPlay || gameplay->gameState == GameState::SwitchingTurns;
    // Silence is counted only while the board is in play or turns are switching; during the battle
    // the counter stands still.
    if (!client_->Connected() && onBoard) {
        awayFor_ += engine().clock().unscaledDeltaTime();
        if (awayFor_ > awayLimitSeconds) {
            // As for leaving the app: lost by resignation (the server counts the same).
            eng::Log::info("friend match: no answers for ", awayLimitSeconds, " s, the match is lost");
            gameplay->friendMatch->reason = "away";
            gameplay->friendMatch->winner = PlayersSide::PlayerTwo;
            // Closed before the match is finished, because MatchEndedHere would replace "away"
            // with "resign" if the client were still in a room.
            client_->Close();
            gameplay->scene().PlayerOneLost(true);
            // PlayerOneLost may already have brought up the results; the check avoids finishing
            // the battle twice.
            if (gameplay->gameState != GameState::ShowingResults) {
                gameplay->BattleFinished(PlayersSide::PlayerTwo, true);
            }
        }
    }
}

void FriendMatchManager::ApplyQueuedLines() {
    GameplayManager* gameplay = GameplayManager::instance;
    // The state is tested again for each line, since the one just drawn may have started a turn
    // switch; the rest then wait for a later frame.
    while (!queue_.empty() && gameplay != nullptr && gameplay->gameState == GameState::BoardPlay) {
        const FriendMove move = queue_.front();
        const FriendRoomState& state = room();
        LineBoard lines(state.width, state.height);
        if (move.line < 0 || move.line >= lines.LineCount()) {
            eng::Log::error("friend match: the server sent line ", move.line, ", which is off the board");
            // Dropped, as a line that can never be drawn would block all those behind it.
            queue_.pop_front();
            continue;
        }
        auto [box, side] = lines.SideOf(move.line);
        if (!gameplay->ApplyFriendLine(SideOf(move.seat), box, side)) {
            return;  // the board is not ready for it yet (the turn is switching): next frame
        }
        // Counted only after the board has taken the line, so a line retried over several frames
        // adds one.
        if (move.timedOut) {
            gameplay->stats.forcedMoves += 1;
        }
        queue_.pop_front();
    }
}

void FriendMatchManager::ShowTimeLeft(const FriendRoomState& state) {
    GameplayManager* gameplay = GameplayManager::instance;
    // The bar stays as it is while lines are waiting or when the server's turn belongs to the
    // other side than the board's, since the time would then be shown for the wrong player.
    if (gameplay == nullptr || !state.Playing() || !queue_.empty() ||
        gameplay->gameState != GameState::BoardPlay ||
        SideOf(state.turn) != gameplay->GetCurrentPlayerSide()) {
        return;
    }
    const float limit = gameplay->turnLimitTime;
    const double since = engine().clock().realTime() - stateArrivedAt_;
    // With 12000 ms left in a state that arrived 1.5 s ago, 10.5 s remain; at a limit of 30 s the
    // bar stands at 0.35. The clamp holds an overdue turn at 0. The limit must be above 0 for the
    // division.
    const float seconds = std::clamp(static_cast<float>(state.turnMillisLeft / 1000.0 - since), 0.0f, limit);
    gameplay->scene().ShowTimeLeft(gameplay->GetCurrentPlayerSide(), seconds / limit, seconds);
}

void FriendMatchManager::MatchEndedOnServer(const FriendRoomState& state) {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->IsFriendMatch()) {
        return;
    }
    GameplayManager::FriendMatchInfo& info = *gameplay->friendMatch;
    if (state.result && state.result->reason != "abandoned") {
        info.winner = SideOf(state.result->winner);
        info.reason = state.result->reason;
        // The server lists boxes by seat, and here the player's own come first: on seat 2, 10 and
        // 14 become 14 and 10.
        const size_t mine = static_cast<size_t>(state.seat == 1 ? 0 : 1);
        info.boxes = {state.result->boxes[mine], state.result->boxes[1 - mine]};
    } else {
        info.reason = "abandoned";  // also a room that expired or closed under the match
    }
    // A match decided by the boxes ends with its battle here; the others end at once.
    if (info.reason == "boxes" || gameplay->gameState == GameState::ShowingResults) {
        return;
    }
    // An abandoned room names no winner; if none was recorded earlier either, the player on this
    // device wins.
    const PlayersSide winner = info.winner.value_or(PlayersSide::PlayerOne);
    // The castle is looked up first because the defeat is played on it, and it may not be there.
    if (winner == PlayersSide::PlayerTwo &&
        gameplay->scene().GetCastleObject(PlayersSide::PlayerOne) != nullptr) {
        gameplay->scene().PlayerOneLost(true);
    }
    if (gameplay->gameState != GameState::ShowingResults) {
        gameplay->BattleFinished(winner, true);
    }
}

// The player resigned (the pause menu, or away from the app too long): the server is told.
void FriendMatchManager::MatchEndedHere(PlayersSide winner, bool fromResignMode) {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->IsFriendMatch() || client_ == nullptr) {
        return;
    }
    // Finishes triggered by this class can arrive here too. Leave goes out only for the player's
    // own resignation while still in the room, not for a battle fought to its end or one the
    // friend lost.
    if (client_->InRoom() && fromResignMode && winner == PlayersSide::PlayerTwo) {
        gameplay->friendMatch->winner = PlayersSide::PlayerTwo;
        gameplay->friendMatch->reason = "resign";
        client_->Leave();
    }
}
