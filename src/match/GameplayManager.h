// The match controller and main loop of a match: the two players, whose turn it is, the match state,
// the turn time limit, the connection watch, the pause menu, the tutorial flag, and the hand-over from
// the full board to the battle.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardPalette.h"
#include "data/Player.h"
#include "match/FreePlaySetup.h"
#include "match/FriendLines.h"
#include "match/MatchOpponents.h"
#include "match/MatchResults.h"
#include "match/MatchSceneParts.h"
#include "match/MatchTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Port.h"
#include "platform/core/Routine.h"
#include "platform/core/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

// Lives for the whole run (the first one claims GameplayManager::instance, a later one destroys itself).
class AIManager;

class GameplayManager : public eng::Component, public eng::SingleInstance<GameplayManager> {
public:
    GameplayManager();

    // Settings.
    GameDownloadType gameDownloadType;        // the build's edition (BuildEdition)
    float battleStartDelay = 1;               // seconds from the full board to the battle's preparation
    float battleStartShieldAnimDuration = 2;  // seconds
    float turnLimitTime = 5;                  // seconds per turn, both sides
    eng::Color playerOneColor = BoardPalette::Standard(PlayersSide::PlayerOne);
    eng::Color playerTwoColor = BoardPalette::Standard(PlayersSide::PlayerTwo);
    int CoinGiftStartValue = 100;
    // Three wins or twelve losses complete level 0 (60 XP); see docs/rewards.md.
    int winnerXPGiftAmountOnLeaderboard = 20;
    int looserXPGiftAmountOnLeaderboard = 5;
    int winnerXPGiftAmount = 20;
    int looserXPGiftAmount = 5;
    std::string countdownAudioClip = "sounds/countdown.ogg";
    std::string switchTurnToPlayerAudioClip = "sounds/switch_turn_to_player.ogg";
    std::string switchTurnToOpponentAudioClip = "sounds/switch_turn_to_opponent.ogg";
    std::string rushCrySmallAudioClip = "sounds/rush_cry_small.ogg";
    std::string rushCryMediumAudioClip = "sounds/rush_cry_medium.ogg";
    std::string rushCryLargeAudioClip = "sounds/rush_cry_large.ogg";
    std::string loseAudioClip = "sounds/lose.ogg";
    std::string winAudioClip = "sounds/win.ogg";
    std::string choosingTurnAudioClip = "sounds/choosing_turn.ogg";
    std::string turnChoosedAudioClip = "sounds/turn_choosed.ogg";
    std::string battleStartDialogAudioClip = "sounds/battle_start_dialog.ogg";
    std::string warHornAudioClip = "sounds/war_horn.ogg";

    // State.
    GameType gameType = GameType::Offline;
    PlayersSide currentPlayerSide = PlayersSide::PlayerOne;
    std::vector<std::unique_ptr<Player>> players;  // index = PlayersSide
    int gainedCoin = 0;
    int gainedXP = 0;
    GameState gameState = GameState::InMenu;
    PlayersSide winner = PlayersSide::PlayerOne;
    eng::Event<> onGainedCoinChanged, onGainedXPChanged, onConnectionLost;
    // Raised by BattleFinished as a match ends (winner, fromResignMode), before its results are given.
    eng::Event<PlayersSide, bool> onBattleFinished;
    // Raised by InitializePlayers once both new players stand: the previous Player objects are gone.
    eng::Event<> onPlayersInitialized;
    eng::AudioSource* audioSource = nullptr;
    bool doingRandomAction = false;  // true while the time-out's forced line is being played
    bool showTutorial = true;        // the current or next match is the tutorial
    bool showIntro = true;
    bool comingFromPreviousScene = true;
    GameState beforeConnectionLostGameState = GameState::InMenu;
    std::string newNickName;
    bool showingPauseMenu = false;
    // The connection watch's view of the account server (kept with the network client's shared state).
    ConnectionState connectionState = ConnectionState::Connected;

    // What the last match did on the board, for the simulator and diagnostics.
    struct MatchStats {
        int lines = 0;
        int extraMoves = 0;
        int forcedMoves = 0;
        double boardStartTime = 0;         // game seconds when board play started
        std::array<int, 2> closedBoxes{};  // by side
    };
    MatchStats stats;

    // Matches finished in this run (the tutorial is the first one); without a database it alone tells
    // whether the next match is the tutorial.
    int finishedMatches = 0;

    // The match scene lends its parts here and the run's BotManager its opponents, each for as long as it
    // lives (see MatchSceneParts). Empty: scene() and opponent() answer as nothing there would.
    eng::Port<MatchSceneParts> sceneParts;
    eng::Port<MatchOpponents> opponents;
    MatchSceneParts& scene() const;

    // Free play: set for the matches the free-play screen starts, none for the main game's. A free-play
    // match leaves energy, coins, XP, the leaderboard and the profile's statistics alone.
    std::optional<FreePlaySetup> freePlay;
    // A match against a friend on another device (free play's Friend opponent): the friend, who begins
    // and the room's seed, set before the match scene loads; at the end the server's result. The player
    // is PlayerOne, the friend PlayerTwo, whichever seat of the room each holds.
    struct FriendMatchInfo {
        std::string name;
        Flag flag;
        PlayersSide first = PlayersSide::PlayerOne;
        uint64_t seed = 0;
        std::optional<PlayersSide> winner;  // the server's, once it has decided
        std::string reason;                 // the server's: "boxes", "resign", "away", "abandoned"
        std::array<int, 2> boxes{};         // by side
    };
    std::optional<FriendMatchInfo> friendMatch;
    eng::Port<FriendLines> friendLines;
    bool applyingFriendLine = false;  // true while a line the server sent is drawn
    bool IsFriendMatch() const { return friendMatch.has_value() && freePlay.has_value(); }
    // Draws a line that the server has taken (either side's); false when the board refuses it now.
    bool ApplyFriendLine(PlayersSide side, XY box, LineSide lineSide);
    // The demo's computer for PlayerOne, lent by the match scene (PlayerTwo's is AIManager::instance).
    eng::Port<AIManager> playerOneComputer;
    // Whether the computer plays this side in the current match (PlayerTwo outside free play).
    bool ComputerPlays(PlayersSide side) const;
    // The computer that plays this side now; nullptr for a person's side.
    AIManager* ComputerFor(PlayersSide side) const;
    // The side a touch on the board plays for now: the side to move when a person plays it, else none.
    std::optional<PlayersSide> TouchSide() const;
    // The name a result gives this side (its player's nickname).
    std::string NameOf(PlayersSide side) const;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Builds both players for the next match and picks the starting side.
    void InitializePlayers();
    // Free play's two players from its set-up: the profile's name and flag on the left, the chosen
    // armies and arenas, and the computer's strength on each side it plays.
    void InitializeFreePlayPlayers(const FreePlaySetup& setup);
    // A person's name in pass and play: the typed one, else "Player 1" / "Player 2" in the current language.
    static std::string FreePlayName(const FreePlaySetup& setup, PlayersSide side);
    // From the stored profile; without a database (the simulator) from a blank profile.
    std::unique_ptr<Player> InitializePlayerOne();
    std::unique_ptr<Player> InitializePlayerTwo(int xp, int level, const Arena& arena);
    void SelectStartingPlayerSide();
    void SetToOnlineSearching() { gameState = GameState::OnlineSearching; }
    void UpdateThemes();
    void CheckShowingTutorial();

    // Opens the match (the HUD's opening sequence calls GameplayStartHudAnimsFinished at its end).
    void GameplaySceneLoaded();
    void GameplayStartHudAnimsFinished();
    void StartBoardPlay();

    // Turn time limit: a fresh limit for the side to move; at its end a random line is forced.
    void ResetTimeLimit();
    void ReFillTimeLimitBar();
    eng::Routine TimeFinished();

    // After every applied line (started by the board on its own object): extra move or turn switch after
    // 0.5 s, or the end of the board.
    eng::Routine PlayerActionDone(PlayersSide playerSide, bool gotExtraMove);
    void SwitchTurn();
    void UpdatePlayerHud();

    PlayersSide GetCurrentPlayerSide() const { return currentPlayerSide; }
    Player* GetPlayer(PlayersSide playersSide) const;
    // The player's standard colour; the setting when that player is not built yet.
    eng::Color GetPlayerColor(PlayersSide playerSide) const;
    // Spawns the soldier of a closed box and adds its attack to the owner.
    void InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position, XY spawnXY);
    float getSumOfTwoPlayerAttacks() const;
    // PlayerOne's share of both attacks, 0..1; 0.5 before any box is closed.
    float getAttackProgress() const;

    // Full board: lines fade, the battle is prepared after battleStartDelay and started after
    // battleStartDelay + battleStartShieldAnimDuration + 1.6 s.
    void EndOfBoardGameDetected();
    void GetReadyForBattle();
    void StartBattle();

    // Connection watch every 0.5 s from board play to the battle; 10 s without it lose the match.
    void CheckConnection();
    void ConnectionLost();
    void ConnectionRetry();
    void GameLostBecauseOfConnectionLost();

    // Pause menu and resignation.
    void ToggleInGamePauseMenu();
    void ShowInGamePauseMenu();
    // Who gives up with the pause menu's resignation.
    PlayersSide ResigningSide() const;
    void HideInGamePauseMenu();
    void ShowConfirmDialog();
    void HideConfirmDialog();

    // Tutorial: true while the tutorial's scripted lines are not all played.
    bool IsInTutorialMode() const;
    void TutorialIsFinished();
    // Leaving free play for the menu: the players are built again from the stored profile, so the menu
    // never shows the arena, army or name a free-play match lent them.
    void FreePlayIsFinished();
    void SetShowingIntro(bool value) { showIntro = value; }

    void PlaySound(const std::string& audioClip);
    void PlaySound(const std::string& audioClip, bool looping);

    // The end of a match (battle decided, resignation, lost connection): results.
    void BattleFinished(PlayersSide winnerSide, bool fromResignMode);
    int GetGainedCoin() const { return gainedCoin; }
    int GetGainedXP() const { return gainedXP; }

    // Results and rewards: the rules live in `results`; these are the controller's names for them.
    MatchResults results{*this};
    int CalculateGainedCoin(PlayersSide winnerSide, bool fromResignMode) const {
        return results.CalculateGainedCoin(winnerSide, fromResignMode);
    }
    int CalculateGainedXP(PlayersSide winnerSide, bool fromResignMode) {
        return results.CalculateGainedXP(winnerSide, fromResignMode);
    }
    void WinLooseDialogConfirmed(const std::string& text) { results.WinLooseDialogConfirmed(text); }
    void LoadMainMenuFromResultScreen() { results.LoadMainMenuFromResultScreen(); }
    void GoToScene(const std::string& sceneName) { results.GoToScene(sceneName); }
    void AddCoinToMainPlayer(int val) { results.AddCoinToMainPlayer(val); }
    void UpdateUserNameOnServerAndDB(const std::string& newName, SuccessDelegate extraSuccessDelegate,
                                     FailDelegate extraFailDelegate) {
        results.UpdateUserNameOnServerAndDB(newName, std::move(extraSuccessDelegate),
                                            std::move(extraFailDelegate));
    }
    void SuccessUpdatingUserNameOnServer(const std::string& text) {
        results.SuccessUpdatingUserNameOnServer(text);
    }

private:
    void AttachPlayersCastles();
    void StartComputerMove(bool gotExtraMove);
    void CountSession();
};
