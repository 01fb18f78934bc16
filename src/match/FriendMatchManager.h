// A match against a friend on another device, from the room to the result: creates or joins the room
// on the account server (registering the player's account first when the server does not know it),
// shows both players to each other, opens the match scene as a free-play match against Friend, draws
// the lines the server sends (the friend's, and the server's line for a turn that ran out) once each
// and in order, sends the player's lines, resigns with `leave`, and ends the match with the server's
// result. Lives for the whole run on the persistent root. Nothing of it moves energy, coins or XP.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "match/FriendLines.h"
#include "match/GameplayManager.h"
#include "online/FriendRoomClient.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"
#include "ui/TextType.h"

class FriendMatchManager : public eng::Component,
                           public eng::SingleInstance<FriendMatchManager>,
                           public FriendLines {
public:
    enum class Phase {
        Idle,
        Connecting,  // create or join on its way (or the account's registration)
        Waiting,     // the room is made; its code waits for the friend
        Meeting,     // both players are in: their names and flags, then the match
        Playing,     // the match scene plays the room
        Failed,      // `problem` says why
    };

    // Settings.
    double meetingSeconds = 1;     // both players shown before the match opens
    double awayLimitSeconds = 10;  // without answers this long the match is lost, as for leaving the app

    // Raised whenever the phase, the room or the connection changes.
    eng::Event<> onChanged;

    // The live manager, created on the persistent root when there is none yet.
    static FriendMatchManager& Get();
    // The room code to open the join screen with (the program's --join, the web page's ?room=).
    static inline std::string codeToJoin;
    // The web edition's page, for the link to a room ("" when there is none: no link is shown).
    static inline std::string webPage;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void CreateRoom();
    // False (nothing sent) when the text is no room code.
    bool JoinRoom(const std::string& typedCode);
    // Leaves the room before the match (the dialog's Cancel).
    void Cancel();
    // Asks the server for the player's friend-match record.
    void FetchRecord();
    // The record as the server last told it (none before its first answer), and a count of its answers.
    const std::optional<FriendRecord>& lastRecord() const { return record_; }
    int recordVersion() const { return recordVersion_; }

    Phase phase() const { return phase_; }
    TextType problem() const { return problem_; }
    const FriendRoomState& room() const;
    bool connected() const { return client_ == nullptr || client_->Connected(); }
    // The friend as the room shows them now: name, flag (one of this game's), who begins, the seed.
    GameplayManager::FriendMatchInfo FriendInfo() const;
    // The link that opens the join screen of the web edition with this room's code ("" without a page).
    std::string RoomLink() const;

    // FriendLines.
    bool OfferLine(int x, int y, LineSide side) override;
    bool LineOnItsWay() const override;

    // The client, made on first use with the account's number and token (tests drive it directly).
    FriendRoomClient& client();

private:
    void Connect(GameplayManager& gameplay);
    void SendFlag();
    void SetPhase(Phase phase);
    void Fail(TextType why);
    void Registered(bool ok);
    void OnState(const FriendRoomState& state);
    void OnRefused(FriendRoomClient::Request request, const std::string& code);
    void OnConnection(bool connected);
    void StartMatch();
    void ApplyQueuedLines();
    void ShowTimeLeft(const FriendRoomState& state);
    void MatchEndedOnServer(const FriendRoomState& state);
    void MatchEndedHere(PlayersSide winner, bool fromResignMode);
    PlayersSide SideOf(int seat) const;

    std::unique_ptr<FriendRoomClient> client_;
    std::optional<FriendRecord> record_;
    int recordVersion_ = 0;
    Phase phase_ = Phase::Idle;
    TextType problem_ = TextType::Friend_NoServer;
    bool registered_ = false;             // the account's registration was tried for this room
    std::optional<std::string> joining_;  // the code of a join waiting for the registration
    std::deque<FriendMove> queue_;        // lines the server sent that the board has not drawn yet
    double awayFor_ = 0;                  // seconds without answers during the match
    double stateArrivedAt_ = 0;           // real time of the last fresh state
    bool wasBoardPlay_ = false;
    GameplayManager* linked_ = nullptr;
    eng::Connection linesLink_, finishedLink_;
};
